// Without a display SDL would quietly fall back to drawing into memory; the
// application refuses to start instead, unless a driver was chosen on purpose.
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/forms/Application.h"

namespace pellamo::toolkit::testing {
namespace {

// Sets or clears a variable for one scope, and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DisplayCheck, NoDisplayAndNoChosenDriverIsRefusedWithTheReason) {
    const struct {
        const char* display;
        const char* wayland;
        const char* expectedReason;
    } cases[] = {
        {nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // Far above the numbers the tests' own X servers take (Xvfb -displayfd counts up from 0).
        {":60999", nullptr, "connecting to the X server at DISPLAY=:60999 failed"},
        {":60999", "pellamo-no-such-compositor",
         "connecting to the X server at DISPLAY=:60999 and the Wayland compositor at "
         "WAYLAND_DISPLAY=pellamo-no-such-compositor failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display != nullptr ? c.display : "no DISPLAY");
        const ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        try {
            Application application;
            ADD_FAILURE() << "started on SDL's " << SDL_GetCurrentVideoDriver() << " driver";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("cannot open a display: ") + c.expectedReason);
        }
        // SDL was stopped again: nothing of the refused start stays running.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
}

TEST(DisplayCheck, AnExplicitlyChosenDriverWithoutAScreenIsAllowed) {
    for (const char* chosen : {"offscreen", "dummy"}) {
        SCOPED_TRACE(chosen);
        const ScopedVariable driver("SDL_VIDEODRIVER", chosen);
        const ScopedVariable display("DISPLAY", nullptr);
        EXPECT_NO_THROW(Application application);
    }
}

}  // namespace
}  // namespace pellamo::toolkit::testing
