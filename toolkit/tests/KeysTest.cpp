/*
 * Checks key translation at two levels: key codes given straight to VirtualKeyFromSdl, and whole
 * key events that go through the form to OnKeyDown. The event cases expect plain numbers, so a
 * changed Vk constant fails there, while the first table would simply follow it.
 */
#include <vector>

#include "toolkit/input/Keys.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

struct KeyCase {
    SDL_Keycode key;
    // 0 where the key has no mapping.
    int virtualKey;
};

const KeyCase keyCases[] = {
    {SDLK_RETURN, VkReturn}, {SDLK_KP_ENTER, VkReturn}, {SDLK_SPACE, VkSpace}, {SDLK_LEFT, VkLeft}, {SDLK_UP, VkUp},
    {SDLK_RIGHT, VkRight},   {SDLK_DOWN, VkDown},       {SDLK_a, 0},           {SDLK_ESCAPE, 0},    {SDLK_KP_8, 0},
    {SDLK_PAGEUP, VkPrior},  {SDLK_PAGEDOWN, VkNext},   {SDLK_F1, VkF1},       {SDLK_F2, 0},        {SDLK_LSHIFT, 0},
    {SDLK_TAB, 0},
};

TEST(VirtualKeyFromSdl, MapsTheGamesKeysAndNothingElse) {
    for (const KeyCase& c : keyCases) {
        EXPECT_EQ(VirtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
    }
}

struct KeyEventCase {
    const char* name;
    Uint32 type;
    SDL_Keycode key;
    Uint16 modifiers;
    bool repeat;
    // Empty where the handler must not be called.
    std::vector<int> expected;
};

class KeyEvents : public ToolkitTest, public ::testing::WithParamInterface<KeyEventCase> {};

TEST_P(KeyEvents, OnKeyDownSeesOnlyMappedPresses) {
    std::vector<int> seen;
    // The handler holds a reference to the local vector, so the events have to be handled before
    // this test body ends.
    form.OnKeyDown = [&](int key) { seen.push_back(key); };
    const KeyEventCase& c = GetParam();
    PushKey(form, c.type, c.key, c.modifiers, c.repeat);
    HandleQueuedEvents(app, form);
    EXPECT_EQ(seen, c.expected);
}

// Modifiers leave the code alone, so Shift with Up still gives 38, and an auto-repeat counts as a
// press. Releasing Up gives nothing, although pressing it gives 38.
const KeyEventCase keyEventCases[] = {
    {"Return", SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, false, {13}},
    {"KeypadEnter", SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NUM, false, {13}},
    {"Space", SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, false, {32}},
    {"Left", SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE, false, {37}},
    {"Up", SDL_KEYDOWN, SDLK_UP, KMOD_NONE, false, {38}},
    {"Right", SDL_KEYDOWN, SDLK_RIGHT, KMOD_NONE, false, {39}},
    {"Down", SDL_KEYDOWN, SDLK_DOWN, KMOD_NONE, false, {40}},
    {"ShiftUpIsUp", SDL_KEYDOWN, SDLK_UP, KMOD_LSHIFT, false, {38}},
    {"CtrlDownIsDown", SDL_KEYDOWN, SDLK_DOWN, KMOD_LCTRL, false, {40}},
    {"AutoRepeatCounts", SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE, true, {37}},
    {"UnmappedKeyIgnored", SDL_KEYDOWN, SDLK_a, KMOD_NONE, false, {}},
    {"EscapeIgnored", SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, false, {}},
    {"ReleaseIgnored", SDL_KEYUP, SDLK_UP, KMOD_NONE, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyEvents, ::testing::ValuesIn(keyEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::toolkit::testing
