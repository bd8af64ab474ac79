// Pellamo: starts one copy of the game and runs its window until it closes.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "app/CannotStart.h"
#include "app/DesktopNames.h"
#include "app/SingleInstanceGuard.h"
#include "game/GameTitle.h"
#include "sound/PadSounds.h"
#include "sound/SoundLibrarySetup.h"
#include "toolkit/desktop/WindowNames.h"
#include "toolkit/forms/Application.h"
#include "window/GameLook.h"
#include "window/TForm1.h"

int main(int argc, char** argv) {
    const std::optional<std::string> cannotStart = pellamo::CannotStartMessage(argc, argv);
    // The desktop matches the window and the sound to the menu entry by these.
    pellamo::toolkit::NameWindowForDesktop(pellamo::WindowClass, pellamo::DesktopId);
    pellamo::sound::NameSoundStream({pellamo::GameTitle, pellamo::IconName, pellamo::SoundStreamName});
    try {
        // First, so that a game with no display to show on ends here with a
        // message, before it takes the lock or touches a record.
        pellamo::toolkit::Application application;
        pellamo::ApplyGameLook(application);
        if (cannotStart) {
            application.SetTitle(pellamo::GameTitle);
            application.ShowError(*cannotStart);
            return 1;
        }

        // A second copy leaves quietly: the player already has the game open.
        // Where no lock can be had at all (a runtime folder that is missing or
        // belongs to someone else), playing unguarded beats not starting.
        const pellamo::SingleInstanceGuard guard;
        using Outcome = pellamo::SingleInstanceGuard::Outcome;
        if (guard.Result() == Outcome::HeldByAnotherCopy) return 0;
        if (guard.Result() == Outcome::Unavailable) {
            std::fprintf(stderr, "Pellamo: cannot lock %s (%s); another copy may run beside this one\n",
                         guard.LockPath().c_str(), guard.Reason().c_str());
        }

        application.SetTitle(pellamo::GameTitle);
        pellamo::sound::PadSounds sounds;
        int status = 0;
        try {
            pellamo::TForm1 form1(application, sounds);
            form1.Show();
            application.Run(form1);
        } catch (const std::exception& e) {
            application.ShowError(e.what());
            status = 1;
        }
        // The sound room answers whether SDL may be shut down (PadSounds.h).
        if (!sounds.Shutdown()) {
            std::fflush(nullptr);
            std::_Exit(status);
        }
        return status;
    } catch (const std::exception& e) {
        // Without a display the launcher's message still reaches stderr.
        if (cannotStart) std::fprintf(stderr, "Pellamo: %s\n", cannotStart->c_str());
        std::fprintf(stderr, "Pellamo: %s\n", e.what());
        return 1;
    }
}
