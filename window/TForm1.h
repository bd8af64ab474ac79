// The game's one window: its controls under their designed names, the four
// timers, the game state, and the bindings from mouse, keys and gamepads to
// the game (a pad's button presses the key KeyForPadButton names).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "game/GameHost.h"
#include "game/GameState.h"
#include "sound/PadSounds.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/Label.h"
#include "toolkit/forms/Picture.h"
#include "toolkit/forms/Timer.h"
#include "window/Layout.h"
#include "window/ScreenReaderNames.h"
#include "window/TimeOfDayRandom.h"

namespace pellamo {

class TForm1 final : public toolkit::Form, public GameHost {
public:
    static constexpr int ClientSize = layout::ClientSize;

    TForm1(toolkit::Application& application, sound::PadSounds& sounds);

    // Controls, in the order they are stacked (later ones on top).
    toolkit::Picture Image1, Image2, Image3, Image4, Image5;
    toolkit::Picture Picture1, Picture2, Picture3, Picture4;
    toolkit::Picture Picture6, Picture7, Picture8, Picture9;
    toolkit::Label Label1, Label2, Label3, Label4, Label5, Label6, Label8, Label7;
    toolkit::Timer Timer1, Timer2, Timer3, Timer4;

    GameState State;

    // Event handlers.
    void FormCreate();
    void FormKeyDown(int virtualKey);
    // Beside the designed bindings, for a player who cannot see the window:
    // Page Up and Page Down work the speed triangles on the title screen (one
    // step slower, one step faster), and F1 has a screen reader say the
    // level, the best level and the speed.
    // The game's gamepad bindings: A (the south button) and Start are Return,
    // the D-pad (and the stick's pushes) the arrows; 0 for any other button.
    static int KeyForPadButton(int padButton);
    void Image1MouseDown(int button);
    void PadMouseDown(int direction, int button);  // Image2MouseDown ... Image5MouseDown
    void Label6MouseDown(int button);
    void Label6MouseUp(int button);
    void Label7MouseDown(int button);
    void Label7MouseUp(int button);

    // What the game asks of its window.
    void LightPad(int direction) override;
    void RestAllPads() override;
    void ShowRoundScreen() override;
    void ShowTitleScreen() override;
    void SetCaption(std::string_view text) override;
    void SetLabel(int labelNumber, std::string_view text) override;
    void EnableTimer(int timerNumber) override;
    void DisableTimer(int timerNumber) override;
    void SetTimerInterval(int timerNumber, int milliseconds) override;
    void PlayPadSound(int direction) override;
    void SaveBest(std::int16_t best) override;
    void SaveSpeed(std::uint8_t speed) override;
    void ReportError(std::string_view message) override;
    void ReseedRandom() override;
    std::int16_t RandomDirection() override;

private:
    // Answers, telling a listening player the round's result the moment the
    // answer decides it.
    void AnswerAndTell(int direction);
    void PressSpeedKey(int key);
    // Has a screen reader say the phrase `makePhrase` makes, if one listens;
    // otherwise the phrase is not even made, and the window's name stays
    // its caption.
    template <class MakePhrase>
    void Tell(MakePhrase&& makePhrase) {
        if (ScreenReaderListens()) {
            Announce(makePhrase());
        } else {
            Announce({});
        }
    }
    bool ScreenReaderListens();
    void PlaceControls();
    void LoadPictures();
    void WireEvents();
    // Names the controls for screen readers, and keeps the window's
    // description (title screen) and status (round screen) up to date.
    void NameForScreenReaders();
    void DescribeForScreenReaders();
    template <class Control, std::size_t Count>
    Control& Numbered(const std::array<Control TForm1::*, Count>& byNumber, int number, const char* kind);
    toolkit::Label& LabelNumbered(int labelNumber);
    toolkit::Timer& TimerNumbered(int timerNumber);

    toolkit::Application& application_;
    // What a screen reader says, in the player's language.
    const ScreenReaderNames& spoken_;
    sound::PadSounds& sounds_;
    TimeOfDayRandom random_;
    // Pads and picture holders indexed by direction.
    const std::array<toolkit::Picture*, DirectionCount> pads_;
    const std::array<toolkit::Picture*, DirectionCount> litPictures_;
    const std::array<toolkit::Picture*, DirectionCount> restingPictures_;
    // Closing the audio device waits for SDL's audio thread; the title screen
    // goes on screen first, and the device is closed right after.
    bool closeSoundAfterFrame_ = false;
};

}  // namespace pellamo
