#include "window/tests/FormFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "game/GameTitle.h"
#include "sound/tools/WaveWriter.h"
#include "tests/support/TempFolder.h"
#include "toolkit/forms/ErrorBox.h"

namespace pellamo::testing {

namespace {

// A 10 ms mono tone: the pads still sound, but whole rounds take little time.
std::vector<std::uint8_t> ShortWave() {
    const int rate = 8000;
    std::vector<std::int16_t> samples(rate / 100);
    // The sign flips every 4 samples, so a period is 8 samples: a 1000 Hz square wave at this
    // rate.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 4) % 2 ? 3000 : -3000;
    return sound::EncodeMonoWave(samples, rate);
}

// The game's window keeps its label font in the user's cache folder; the
// tests keep it in one of their own, so that a developer's is neither read
// nor written.
const char* TestsCacheFolder() {
    static const testsupport::TempFolder cache("pellamo-window-cache");
    return cache.Path().c_str();
}

}  // namespace

FormFixture::FormFixture() {
    setenv("XDG_CACHE_HOME", TestsCacheFolder(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // An error box must not find a real display to wait on.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const auto wave = ShortWave();
    for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"}) WriteFile(name, wave);
}

TForm1& FormFixture::FormBeforeItShows() {
    if (!form_) {
        app_ = std::make_unique<toolkit::Application>();
        app_->SetTitle(GameTitle);
        toolkit::testing::OnEachErrorBox(
            *app_,
            [this](toolkit::ErrorBox& box) {
                ++errorBoxes;
                if (form_) behindLastBox.emplace(*form_);
                toolkit::testing::PushKey(box, SDL_KEYDOWN, SDLK_ESCAPE);
            },
            "Escape");
        sounds_ = std::make_unique<sound::PadSounds>();
        form_ = std::make_unique<TForm1>(*app_, *sounds_);
    }
    return *form_;
}

TForm1& FormFixture::Form() {
    TForm1& form = FormBeforeItShows();
    if (!shown_) {
        shown_ = true;
        form.Show();
        toolkit::testing::HandleQueuedEvents(*app_, form);
    }
    return form;
}

void FormFixture::CloseForm() {
    form_.reset();
    shown_ = false;
}

std::vector<unsigned char> FormFixture::ReadFile(const char* name) const {
    // A missing file reads as an empty vector, just like an empty one.
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FormFixture::WriteFile(const char* name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void FormFixture::Key(SDL_Keycode key, Uint16 modifiers) {
    toolkit::testing::PushKey(Form(), SDL_KEYDOWN, key, modifiers);
    toolkit::testing::PushKey(Form(), SDL_KEYUP, key, modifiers);
    toolkit::testing::HandleQueuedEvents(*app_, *form_);
}

void FormFixture::HandleEvents() {
    // Called on its own line because the order in which arguments are evaluated is unspecified:
    // *app_ could otherwise be dereferenced before Form() has made it.
    TForm1& f = Form();
    toolkit::testing::HandleQueuedEvents(*app_, f);
}

void FormFixture::RunTheLoopFor(int milliseconds) {
    TForm1& f = Form();
    // Its safety timer is what ends the loop here.
    toolkit::testing::RunUntilQuit(*app_, f, milliseconds);
}

// The button stays down until Release, so a test can look at the window in between.
void FormFixture::Press(int button, int x, int y) {
    toolkit::testing::PushMouse(Form(), SDL_MOUSEBUTTONDOWN, button, x, y);
    toolkit::testing::HandleQueuedEvents(*app_, *form_);
}

void FormFixture::Release(int button, int x, int y) {
    toolkit::testing::PushMouse(Form(), SDL_MOUSEBUTTONUP, button, x, y);
    toolkit::testing::HandleQueuedEvents(*app_, *form_);
}

void FormFixture::FireTimer() {
    TForm1& f = Form();
    // Returns after one timer, so another that its handler starts waits for the next call.
    for (toolkit::Timer* timer : {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer4}) {
        if (timer->Enabled()) {
            timer->OnTimer();
            toolkit::testing::HandleQueuedEvents(*app_, *form_);
            return;
        }
    }
    FAIL() << "no timer is running";
}

void FormFixture::ListenToTheEnd() {
    while (Form().State.Phase == Listen) {
        FireTimer();
        // FAIL only leaves FireTimer itself; without this check the loop would spin forever once
        // no timer runs.
        if (HasFatalFailure()) return;
    }
}

Snapshot FormFixture::Screen() {
    // Repainted first, so that the snapshot shows the current state even if no event has caused a
    // redraw.
    Form().Repaint();
    return Snapshot(Form());
}

Rgb FormFixture::PadGround(int direction) {
    // Inside the 2-pixel frame, in a corner the arrow does not reach.
    const SDL_Point corner = PadCorner(direction);
    return Screen().At(corner.x + 4, corner.y + 4);
}

}  // namespace pellamo::testing
