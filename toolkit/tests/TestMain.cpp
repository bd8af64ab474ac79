// The toolkit tests draw into SDL's offscreen driver so they need no display.
// DISPLAY and WAYLAND_DISPLAY are cleared so nothing opens on a real screen,
// and GDK_SCALE so the forms are drawn at scale 1 unless a test asks;
// error boxes open offscreen, and the fixture closes them (TestSupport.h).
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A developer's own desktop scale must not change what the tests draw.
    unsetenv("GDK_SCALE");
    // An application with a title keeps its label font in the user's cache
    // folder; each run of the tests has its own, so a developer's cache is
    // neither read nor written and no test's cache reaches another.
    const pellamo::testsupport::TempFolder cache("pellamo-toolkit-cache");
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
