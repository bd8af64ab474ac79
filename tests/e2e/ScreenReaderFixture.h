// The game with a screen reader: the desktop's accessibility bus (AT-SPI),
// started as a session starts it (a private session bus, the bus launcher and
// the registry), read by a pyatspi client, the library Orca reads programs
// with, or by Debian's Orca itself, whose debug log tells what it said and
// when.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/GameFixture.h"
#include "tests/support/AccessibilityBus.h"

namespace pellamo::e2e {

// The lines of a client's output that start with `word `, without it.
std::vector<std::string> Lines(const std::string& output, const std::string& word);
bool Has(const std::vector<std::string>& lines, const std::string& wanted);
// Whether some object's line starts with `start` (depth|role|name|...).
bool HasNode(const std::vector<std::string>& tree, const std::string& start);
std::string Joined(const std::vector<std::string>& lines);

// One thing Orca handed to speech: when (seconds since local midnight, as its
// log gives it) and what, without a trailing space.
struct Utterance {
    double at = 0;
    std::string text;
};
std::vector<Utterance> SpokenIn(const std::string& orcaLog);
// A time of the test's on Orca's scale.
double SecondsOfDay(std::chrono::system_clock::time_point time);

class ScreenReaderTest : public GameTest {
protected:
    // The accessibility services, and the game on their session bus; a screen
    // reader is in use from the start when `enabled`.
    void StartWithAccessibility(bool enabled);

    std::vector<std::string> Apps();
    bool GameListed();
    // Each object: depth|role|name|states|actions.
    std::vector<std::string> Tree();
    bool Click(const std::string& name);
    // As a player answers: the pad lights as its sound plays, then goes dark
    // once the answer is judged, and only then takes the next.
    bool Answer(testsupport::Direction pad);
    // The window's spoken names, as a listening screen reader hears them.
    void Listen();
    std::vector<std::string> Heard();
    bool Hears(const std::string& name);

    // Why Orca cannot be started here, or empty: a player's own Orca runs
    // (Orca does not start beside one, and "--replace" would end it).
    std::string WhyNoOrca() const;
    // Debian's Orca against this session, its debug log on and no speech
    // synthesizer (it logs what it says before it looks for one); it turns
    // the accessibility on, and is given a moment to read the active window.
    void StartOrca();
    // Ends Orca, which writes its log out as it goes; its log. What it said
    // goes to the test's output.
    std::string StopOrca();

    void TearDown() override;

    std::unique_ptr<testsupport::AccessibilityBus> bus_;
    std::unique_ptr<testsupport::GameProcess> listener_;
    std::unique_ptr<testsupport::GameProcess> orca_;
};

}  // namespace pellamo::e2e
