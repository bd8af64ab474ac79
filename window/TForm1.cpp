#include "window/TForm1.h"

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/GameTitle.h"
#include "game/Round.h"
#include "game/ShortText.h"
#include "game/Tempo.h"
#include "records/Records.h"
#include "toolkit/events/QuitRequest.h"
#include "toolkit/input/Keys.h"
#include "window/GameLook.h"
#include "window/Layout.h"
#include "window/ScreenReaderNames.h"
#include "window/art/Art.h"

namespace pellamo {

namespace {

void Place(toolkit::Control& control, const layout::Place& place) {
    control.Left = place.Left;
    control.Top = place.Top;
    control.Width = place.Width;
    control.Height = place.Height;
}

void Load(toolkit::Picture& picture, art::Blob blob) { picture.LoadBmp(blob.data, blob.size); }

}  // namespace

TForm1::TForm1(toolkit::Application& application, sound::PadSounds& sounds)
    : toolkit::Form(application, ClientSize, ClientSize, GameTitle),
      application_(application),
      spoken_(PlayersScreenReaderNames()),
      sounds_(sounds),
      pads_{&Image2, &Image3, &Image4, &Image5},
      litPictures_{&Picture1, &Picture2, &Picture3, &Picture4},
      restingPictures_{&Picture6, &Picture7, &Picture8, &Picture9} {
    ApplyGameLook(application_);
    PlaceControls();
    LoadPictures();
    WireEvents();
    NameForScreenReaders();
    application_.SpokenMessage = [&spoken = spoken_](std::string_view message) {
        return SpokenMessage(spoken, message);
    };
    const art::Blob icon = art::IconPicture(32);
    SetIcon(icon.data, icon.size);
    // As with any form, an exception in the creation handler is reported in
    // the error box and the window still opens, in the state it reached.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        // Described first: the box opens at once, and a screen reader reads
        // the window behind it once it closes.
        DescribeForScreenReaders();
        ReportError(e.what());
    }
}

// A window closed before its first frame still leaves both records.
TForm1::~TForm1() { FinishCreatingRecords(); }

void TForm1::FinishCreatingRecords() {
    if (recordsToCreate_.Empty()) return;
    try {
        recordsToCreate_.FinishAll();
    } catch (const records::RecordFileError& e) {
        // The values stay as loaded; the next start creates the record again.
        ReportError(e.what());
    }
}

// Each control the player sees, at its place in the layout.
std::array<TForm1::PlacedControl, 13> TForm1::PlacedControls() {
    return {{{&Image1, &layout::Image1},
             {&Image2, &layout::Image2},
             {&Image3, &layout::Image3},
             {&Image4, &layout::Image4},
             {&Image5, &layout::Image5},
             {&Label1, &layout::Label1},
             {&Label2, &layout::Label2},
             {&Label3, &layout::Label3},
             {&Label4, &layout::Label4},
             {&Label5, &layout::Label5},
             {&Label6, &layout::Label6},
             {&Label8, &layout::Label8},
             {&Label7, &layout::Label7}}};
}

// The layout's lists and the bindings name a control by its place; a place no
// control sits at is a fault in those lists, found as the window is made.
toolkit::Control& TForm1::ControlAt(const layout::Place& place) {
    for (const PlacedControl& placed : PlacedControls()) {
        if (placed.place == &place) return *placed.control;
    }
    throw std::logic_error("no control of the window sits at a place the layout lists");
}

void TForm1::ShowControlsOf(layout::Screen screen) {
    for (const layout::ScreenControl& shown : layout::ScreenControls) {
        ControlAt(*shown.place).SetVisible(shown.shownOn == screen);
    }
}

void TForm1::PlaceControls() {
    for (const PlacedControl& placed : PlacedControls()) Place(*placed.control, *placed.place);
    for (toolkit::Picture* holder :
         {&Picture1, &Picture2, &Picture3, &Picture4, &Picture6, &Picture7, &Picture8, &Picture9}) {
        Place(*holder, layout::PictureHolder);
        holder->SetVisible(false);
    }
    Label1.SetCaption("LEVEL");
    Label3.SetCaption("LISTEN");
    Label4.SetCaption("Best:");
    Label6.SetCaption(SlowerGlyph);
    Label7.SetCaption(FasterGlyph);
    ShowControlsOf(layout::Screen::Title);

    for (toolkit::Control* control : std::initializer_list<toolkit::Control*>{
             &Image1,   &Image2,   &Image3,   &Image4,   &Image5,   &Picture1, &Picture2,
             &Picture3, &Picture4, &Picture6, &Picture7, &Picture8, &Picture9, &Label1,
             &Label2,   &Label3,   &Label4,   &Label5,   &Label6,   &Label8,   &Label7}) {
        Add(*control);
    }
    const TimerIntervals& design = DesignIntervals;
    int index = 0;
    for (toolkit::Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer4}) {
        timer->Interval = design[index++];
        Add(*timer);
    }
}

void TForm1::LoadPictures() {
    Load(Image1, art::StartPicture());
    for (int d = 0; d < DirectionCount; ++d) {
        Load(*litPictures_[d], art::ArrowPicture(d, true));
        Load(*restingPictures_[d], art::ArrowPicture(d, false));
    }
}

void TForm1::WireEvents() {
    OnKeyDown = [this](int key) { FormKeyDown(key); };
    OnPadButton = [this](int button) { FormPadButtonDown(button); };
    for (const Binding& binding : Bindings) {
        if (binding.clicked == nullptr) continue;
        toolkit::Control& control = ControlAt(*binding.clicked);
        control.OnMouseDown = [this, &binding](int button, int, int) { MouseDown(binding, button); };
        control.OnMouseUp = [this, &binding](int button, int, int) { MouseUp(binding, button); };
    }
    Timer1.OnTimer = [this] { Timer1Timer(State, *this); };
    Timer2.OnTimer = [this] { Timer2Timer(State, *this); };
    Timer3.OnTimer = [this] { Timer3Timer(State, *this); };
    Timer4.OnTimer = [this] { Timer4Timer(State, *this); };
    OnPresented = [this] {
        // Looking for gamepads (SDL's controller layer, its mapping database,
        // the device nodes) starts only once the first frame is on screen,
        // so a player never waits for it.
        OpenGameControllers();
        if (closeSoundAfterFrame_) {
            closeSoundAfterFrame_ = false;
            sounds_.CloseDevice();
        }
        FinishCreatingRecords();
    };
}

void TForm1::FormCreate() {
    records::LoadRecords(State.Best, State.Speed, recordsToCreate_);
    SetLabel(5, LevelText(State.Best).View());
    SetLabel(8, DecimalText(State.Speed).View());
    RestAllPads();
    ApplyTempo(State, *this);
    State.PlayPos = 0;
    State.InputPos = 0;
    State.Phase = Idle;
    State.Level = 0;
}

void TForm1::FormKeyDown(int key) {
    if (const Binding* binding = BindingForKey(key)) PressAndRelease(*binding);
}

void TForm1::FormPadButtonDown(int padButton) {
    if (const Binding* binding = BindingForPadButton(padButton)) PressAndRelease(*binding);
}

// The phase decides for every input alike. The mouse could not reach START or
// a triangle off the title screen anyway, since they are hidden there.
bool TForm1::ActsNow(ActsOn actsOn) const {
    switch (actsOn) {
        case ActsOn::TitleScreen:
            return State.Phase == Idle;
        case ActsOn::PlayersTurn:
            return State.Phase == Play;
        case ActsOn::AnyTime:
            return true;
    }
    return false;
}

// A key or a pad button presses and releases at once, so the glyph, the
// record and the tempo change exactly as with a click.
void TForm1::PressAndRelease(const Binding& binding) {
    if (!ActsNow(binding.actsOn)) return;
    Press(binding.action);
    Release(binding.action);
}

void TForm1::MouseDown(const Binding& binding, int button) {
    if (button == toolkit::LeftButton && ActsNow(binding.actsOn)) Press(binding.action);
}

// A release always acts, wherever the game has gone since the press, so that
// a pressed triangle never stays filled.
void TForm1::MouseUp(const Binding& binding, int button) {
    if (button == toolkit::LeftButton) Release(binding.action);
}

void TForm1::Press(Action action) {
    switch (action) {
        case Action::Start:
            Image1MouseDown();
            break;
        case Action::AnswerUp:
        case Action::AnswerRight:
        case Action::AnswerDown:
        case Action::AnswerLeft:
            PadMouseDown(AnsweredDirection(action));
            break;
        case Action::Slower:
            Label6MouseDown();
            break;
        case Action::Faster:
            Label7MouseDown();
            break;
        case Action::SayState:
            TellState();
            break;
    }
}

void TForm1::Release(Action action) {
    if (action == Action::Slower) Label6MouseUp();
    if (action == Action::Faster) Label7MouseUp();
}

void TForm1::TellState() {
    Tell([&] { return StatePhrase(spoken_, State.Level, State.Best, State.Speed); });
}

void TForm1::AnswerAndTell(int direction) {
    // Said over the answer's own sound: the result is known now, and the
    // judging timer may take most of a second to show it.
    if (const int outcome = AnswerOutcome(State, direction);
        outcome == AnswerWinsRound || outcome == AnswerLosesRound) {
        Tell([&] { return ResultPhrase(spoken_, State.Level, outcome == AnswerWinsRound); });
    }
    Answer(State, *this, direction);
}

void TForm1::Image1MouseDown() { StartRound(State, *this); }

void TForm1::PadMouseDown(int direction) { AnswerAndTell(direction); }

// Every press of a speed triangle says the speed it leaves, and which way it
// moved, if it did.
void TForm1::Label6MouseDown() {
    const int before = State.Speed;
    pellamo::Label6MouseDown(State, *this);
    Tell([&] { return SpeedPhrase(spoken_, State.Speed, State.Speed - before); });
}

void TForm1::Label6MouseUp() { pellamo::Label6MouseUp(State, *this); }

void TForm1::Label7MouseDown() {
    const int before = State.Speed;
    pellamo::Label7MouseDown(State, *this);
    Tell([&] { return SpeedPhrase(spoken_, State.Speed, State.Speed - before); });
}

void TForm1::Label7MouseUp() { pellamo::Label7MouseUp(State, *this); }

void TForm1::LightPad(int direction) {
    for (int d = 0; d < DirectionCount; ++d) {
        pads_[d]->Assign(d == direction ? *litPictures_[d] : *restingPictures_[d]);
    }
}

void TForm1::RestAllPads() {
    for (int d = 0; d < DirectionCount; ++d) pads_[d]->Assign(*restingPictures_[d]);
}

void TForm1::ShowRoundScreen() {
    ShowControlsOf(layout::Screen::Round);
    // The audio device stays open only while a round needs it: an open
    // device wakes the process every period, even in silence.
    closeSoundAfterFrame_ = false;
    sounds_.OpenDevice();
    App().HoldOffScreenSaver("Playing a round");
}

void TForm1::ShowTitleScreen() {
    ShowControlsOf(layout::Screen::Title);
    closeSoundAfterFrame_ = true;
    App().LetScreenSaverRun();
}

void TForm1::SetCaption(std::string_view text) { toolkit::Form::SetCaption(text); }

void TForm1::SetLabel(int labelNumber, std::string_view text) {
    LabelNumbered(labelNumber).SetCaption(text);
    // The description holds what Label5 and Label8 show.
    if (labelNumber == 5 || labelNumber == 8) DescribeForScreenReaders();
    // The status turns to LISTEN as a round starts, and to PLAY after its
    // last note: the level is said first, and the player's turn when it comes.
    if (labelNumber == 3 && State.Phase == Listen) Tell([&] { return LevelPhrase(spoken_, State.Level); });
    if (labelNumber == 3 && State.Phase == Play) Tell([&] { return std::string(spoken_.yourTurn); });
}

bool TForm1::ScreenReaderListens() { return application_.AccessService().Serving(); }

void TForm1::NameForScreenReaders() {
    using toolkit::access::Role;
    const ScreenReaderNames& names = spoken_;
    Image1.SetAccessible(Role::PushButton, names.start);
    for (int d = 0; d < DirectionCount; ++d) pads_[d]->SetAccessible(Role::PushButton, names.pads[d]);
    Label6.SetAccessible(Role::PushButton, names.slower);
    Label7.SetAccessible(Role::PushButton, names.faster);
    SetAccessibleFocus(Image1);
}

// The description, read when the window becomes active, holds the best level
// and the speed as the game holds them, so that it says them even when a
// record could not be read and the labels stayed blank.
void TForm1::DescribeForScreenReaders() { SetAccessibleDescription(RecordsPhrase(spoken_, State.Best, State.Speed)); }

// The game names labels and timers by the number in their designed names. A
// number with no such control is a fault in the game, never a label or timer
// it meant, so it is reported rather than sent to some other control.
template <class Control, std::size_t Count>
Control& TForm1::Numbered(const std::array<Control TForm1::*, Count>& byNumber, int number, const char* kind) {
    if (number < 1 || static_cast<std::size_t>(number) > Count) {
        throw std::logic_error("the game asked for " + std::string(kind) + std::to_string(number) +
                               ", which the window does not have");
    }
    return this->*byNumber[static_cast<std::size_t>(number) - 1];
}

toolkit::Label& TForm1::LabelNumbered(int labelNumber) {
    static constexpr std::array<toolkit::Label TForm1::*, 8> ByNumber{&TForm1::Label1, &TForm1::Label2, &TForm1::Label3,
                                                                      &TForm1::Label4, &TForm1::Label5, &TForm1::Label6,
                                                                      &TForm1::Label7, &TForm1::Label8};
    return Numbered(ByNumber, labelNumber, "Label");
}

toolkit::Timer& TForm1::TimerNumbered(int timerNumber) {
    static constexpr std::array<toolkit::Timer TForm1::*, 4> ByNumber{&TForm1::Timer1, &TForm1::Timer2, &TForm1::Timer3,
                                                                      &TForm1::Timer4};
    // The game's named timers are checked here once, when this is compiled.
    static_assert(TimerNoteOn == 1 && TimerNoteOff == 2 && TimerRight == 3 && TimerWrong == ByNumber.size());
    return Numbered(ByNumber, timerNumber, "Timer");
}

void TForm1::EnableTimer(int timerNumber) {
    toolkit::Timer& timer = TimerNumbered(timerNumber);
    timer.SetEnabled(true);
    // The tune waits while a screen reader says the round's level, so that
    // not one note plays under speech.
    if (timerNumber == TimerNoteOn && State.Phase == Listen && State.PlayPos == 0 && ScreenReaderListens())
        timer.Postpone(LevelPhraseHold(State.Level));
}

void TForm1::DisableTimer(int timerNumber) { TimerNumbered(timerNumber).SetEnabled(false); }

void TForm1::SetTimerInterval(int timerNumber, int milliseconds) { TimerNumbered(timerNumber).Interval = milliseconds; }

void TForm1::PlayPadSound(int direction) {
    // Show the lit pad now, so that light and sound go together.
    Repaint();
    // The close box, Ctrl+C and SIGTERM end the game at once, even mid-note.
    sounds_.Play(direction, toolkit::QuitRequested);
}

// A record still waiting to be created goes in place first, so that it can
// never land over the value saved here. Should that fail, the save still
// makes the record, and reports its own failure.
void TForm1::SaveBest(std::int16_t best) {
    [[maybe_unused]] const bool created = recordsToCreate_.Finish(records::BestFileName);
    records::SaveBest(best);
}

void TForm1::SaveSpeed(std::uint8_t speed) {
    [[maybe_unused]] const bool created = recordsToCreate_.Finish(records::SpeedFileName);
    records::SaveSpeed(speed);
}

void TForm1::ReportError(std::string_view message) { application_.ShowError(message, this); }

void TForm1::ReseedRandom() { random_.Reseed(); }

std::int16_t TForm1::RandomDirection() { return random_.Direction(); }

}  // namespace pellamo
