// Pellamo: starts one copy of the game and runs its window until it closes.
#include <cstdio>
#include <exception>

#include "Application.h"
#include "PadSounds.h"
#include "SingleInstanceGuard.h"
#include "TForm1.h"

int main() {
    // A second copy leaves quietly: the player already has the game open.
    pellamo::SingleInstanceGuard guard;
    if (!guard.Acquired()) return 0;

    try {
        pellamo::toolkit::Application application;
        application.SetTitle("Pellamo");
        try {
            pellamo::sound::PadSounds sounds;
            pellamo::TForm1 form1(application, sounds);
            form1.Show();
            application.Run(form1);
        } catch (const std::exception& e) {
            application.ShowError(e.what());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Pellamo: %s\n", e.what());
        return 1;
    }
    return 0;
}
