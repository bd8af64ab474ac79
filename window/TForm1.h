// The game's one window: its controls under their designed names, the four
// timers, the game state, and the handlers that mouse, keys and gamepads
// reach through the bindings table (window/Bindings.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "game/GameHost.h"
#include "game/GameState.h"
#include "records/PendingCreations.h"
#include "sound/PadSounds.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/Label.h"
#include "toolkit/forms/Picture.h"
#include "toolkit/forms/Timer.h"
#include "window/Bindings.h"
#include "window/Layout.h"
#include "window/ScreenReaderNames.h"
#include "window/TimeOfDayRandom.h"

namespace pellamo {

class TForm1 final : public toolkit::Form, public GameHost {
public:
    static constexpr int ClientSize = layout::ClientSize;

    TForm1(toolkit::Application& application, sound::PadSounds& sounds);
    // Records still waiting for their first frame are put in place now.
    ~TForm1() override;

    // Controls, in the order they are stacked (later ones on top).
    toolkit::Picture Image1, Image2, Image3, Image4, Image5;
    toolkit::Picture Picture1, Picture2, Picture3, Picture4;
    toolkit::Picture Picture6, Picture7, Picture8, Picture9;
    toolkit::Label Label1, Label2, Label3, Label4, Label5, Label6, Label8, Label7;
    toolkit::Timer Timer1, Timer2, Timer3, Timer4;

    GameState State;

    // Event handlers. A key or a pad button acts as its binding says, and as
    // a left-button press and release of the control bound beside it; the
    // mouse handlers are reached only when their binding acts.
    void FormCreate();
    void FormKeyDown(int virtualKey);
    void FormPadButtonDown(int padButton);
    void Image1MouseDown();
    void PadMouseDown(int direction);  // Image2MouseDown ... Image5MouseDown
    void Label6MouseDown();
    void Label6MouseUp();
    void Label7MouseDown();
    void Label7MouseUp();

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
    // Whether a binding acts now: the same test for keys, pads and the mouse.
    bool ActsNow(ActsOn actsOn) const;
    void PressAndRelease(const Binding& binding);
    void MouseDown(const Binding& binding, int button);
    void MouseUp(const Binding& binding, int button);
    void Press(Action action);
    void Release(Action action);
    void TellState();
    // Answers, telling a listening player the round's result the moment the
    // answer decides it.
    void AnswerAndTell(int direction);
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
    struct PlacedControl {
        toolkit::Control* control;
        const layout::Place* place;
    };
    std::array<PlacedControl, 13> PlacedControls();
    toolkit::Control& ControlAt(const layout::Place& place);
    // Shows the controls the layout lists for the screen, and hides those of
    // the other.
    void ShowControlsOf(layout::Screen screen);
    void PlaceControls();
    void LoadPictures();
    void WireEvents();
    // Puts in place the records a first start wrote to temporaries, and
    // reports, as any handler's error, one that could not be.
    void FinishCreatingRecords();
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
    // The records a first start creates: only made durable and put in place
    // once the first frame is on screen, since that waits for the disk.
    records::PendingCreations recordsToCreate_;
};

}  // namespace pellamo
