// The audio device's state, as the window's thread and the device's thread
// change it in turn: what the device's thread does next, and when a sound may
// start. Each case is what happened, in order, and where that leaves the device.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/DeviceState.h"

namespace pellamo::sound::testing {
namespace {

using Step = DeviceState::Step;

// The window's asks, and the device thread's reports of what it did.
enum class Event { AskOpen, AskClose, AskEnd, Opening, OpenedOk, OpenFailed, Closing, Closed, KeptOpen, Ended };

void Apply(DeviceState& state, Event event) {
    switch (event) {
        case Event::AskOpen:
            state.AskOpen();
            break;
        case Event::AskClose:
            state.AskClose();
            break;
        case Event::AskEnd:
            state.AskEnd();
            break;
        case Event::Opening:
            state.Opening();
            break;
        case Event::OpenedOk:
            state.Opened(true);
            break;
        case Event::OpenFailed:
            state.Opened(false);
            break;
        case Event::Closing:
            state.Closing();
            break;
        case Event::Closed:
            state.Closed();
            break;
        case Event::KeptOpen:
            // Whether it was kept shows in where the state stands.
            static_cast<void>(state.KeptOpen());
            break;
        case Event::Ended:
            state.Ended();
            break;
    }
}

DeviceState After(const std::vector<Event>& events) {
    DeviceState state;
    for (const Event event : events) Apply(state, event);
    return state;
}

using enum Event;

struct StateCase {
    const char* name;
    std::vector<Event> events;
    Step next;
    bool ready;
    bool settled;
    // Whether a wait inside an open may stop: that open is no longer the one
    // asked for (a close, or a close and a new open, came meanwhile).
    bool overruled;
};

void PrintTo(const StateCase& stateCase, std::ostream* out) { *out << stateCase.name; }

const StateCase StateCases[] = {
    {"NothingAsked", {}, Step::Wait, false, true, true},
    {"OpenAsked", {AskOpen}, Step::Open, false, false, false},
    {"Opening", {AskOpen, Opening}, Step::Wait, false, false, false},
    {"Open", {AskOpen, Opening, OpenedOk}, Step::Wait, true, true, false},
    {"OpenFailed", {AskOpen, Opening, OpenFailed}, Step::Wait, false, true, false},
    {"FailedOpenNotRetriedByAnotherOpen", {AskOpen, Opening, OpenFailed, AskOpen}, Step::Wait, false, true, false},
    {"CloseForgetsAFailedOpen", {AskOpen, Opening, OpenFailed, AskClose}, Step::Close, false, false, true},
    {"FailedOpenForgotten", {AskOpen, Opening, OpenFailed, AskClose, Closing, Closed}, Step::Wait, false, true, true},
    {"CloseBeforeTheOpenBegan", {AskOpen, AskClose}, Step::Wait, false, true, true},
    {"CloseDuringTheOpen", {AskOpen, Opening, AskClose}, Step::Wait, false, false, true},
    {"CloseDuringTheOpenClosesAfterIt", {AskOpen, Opening, AskClose, OpenedOk}, Step::Close, false, false, true},
    // The device open now is from before the close: it is closed first.
    {"CloseThenOpenWhileOpen", {AskOpen, Opening, OpenedOk, AskClose, AskOpen}, Step::Close, false, false, true},
    {"CloseThenOpenWhileOpenThenClosed",
     {AskOpen, Opening, OpenedOk, AskClose, AskOpen, Closing, Closed},
     Step::Open,
     false,
     false,
     false},
    // An open that fails late (a stalled server, killed) must not keep the
    // next round's open from trying.
    {"CloseThenOpenDuringAnOpenThatFails",
     {AskOpen, Opening, AskClose, AskOpen, OpenFailed},
     Step::Close,
     false,
     false,
     true},
    {"CloseThenOpenDuringAnOpenThatFailsThenClosed",
     {AskOpen, Opening, AskClose, AskOpen, OpenFailed, Closing, Closed},
     Step::Open,
     false,
     false,
     false},
    {"CloseThenOpenDuringAnOpen", {AskOpen, Opening, AskClose, AskOpen}, Step::Wait, false, false, true},
    {"OpenDuringTheClose", {AskOpen, Opening, OpenedOk, AskClose, Closing, AskOpen}, Step::Wait, false, false, false},
    {"OpenDuringTheCloseOpensAfterIt",
     {AskOpen, Opening, OpenedOk, AskClose, Closing, AskOpen, Closed},
     Step::Open,
     false,
     false,
     false},
    {"Reopened",
     {AskOpen, Opening, OpenedOk, AskClose, AskOpen, Closing, Closed, Opening, OpenedOk},
     Step::Wait,
     true,
     true,
     false},
    {"EndWhileClosed", {AskEnd}, Step::End, false, false, true},
    {"EndWhileOpenClosesFirst", {AskOpen, Opening, OpenedOk, AskEnd}, Step::Close, false, false, true},
    // The device's thread lets the graph play out before it closes; an open
    // asked meanwhile keeps the device, anything else lets the close go on.
    {"OpenDuringTheDrainKeepsTheDevice",
     {AskOpen, Opening, OpenedOk, AskClose, Closing, AskOpen, KeptOpen},
     Step::Wait,
     true,
     true,
     false},
    {"NoOpenDuringTheDrain", {AskOpen, Opening, OpenedOk, AskClose, Closing, KeptOpen}, Step::Wait, false, false, true},
    {"EndDuringTheDrain",
     {AskOpen, Opening, OpenedOk, AskClose, Closing, AskEnd, KeptOpen},
     Step::Wait,
     false,
     false,
     true},
    {"EndWhileOpenThenClosed", {AskOpen, Opening, OpenedOk, AskEnd, Closing, Closed}, Step::End, false, false, true},
    {"EndAfterAFailedOpen", {AskOpen, Opening, OpenFailed, AskEnd}, Step::End, false, false, true},
    {"EndDuringTheOpen", {AskOpen, Opening, AskEnd}, Step::Wait, false, false, true},
    {"OpenAfterEndIgnored", {AskEnd, AskOpen}, Step::End, false, false, true},
    {"Ended", {AskEnd, Ended}, Step::Wait, false, true, true},
};

class DeviceStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(DeviceStates, NextStepAndReadiness) {
    const DeviceState state = After(GetParam().events);
    EXPECT_EQ(state.Next(), GetParam().next);
    EXPECT_EQ(state.Ready(), GetParam().ready);
    EXPECT_EQ(state.Settled(), GetParam().settled);
    EXPECT_EQ(state.OpenOverruled(), GetParam().overruled);
    EXPECT_EQ(state.HasEnded(), !GetParam().events.empty() && GetParam().events.back() == Ended);
}

INSTANTIATE_TEST_SUITE_P(Histories, DeviceStates, ::testing::ValuesIn(StateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether an ask is news the device's thread must be woken for: the window
// stamps the time a sound's wait for the device counts from only then.
struct AskCase {
    const char* name;
    std::vector<Event> before;
    Event ask;
    bool isNews;
};

void PrintTo(const AskCase& askCase, std::ostream* out) { *out << askCase.name; }

const AskCase AskCases[] = {
    {"FirstOpen", {}, AskOpen, true},
    {"OpenAgain", {AskOpen}, AskOpen, false},
    {"OpenWhileOpen", {AskOpen, Opening, OpenedOk}, AskOpen, false},
    {"OpenAfterAFailure", {AskOpen, Opening, OpenFailed}, AskOpen, false},
    {"OpenAfterAClose", {AskOpen, Opening, OpenedOk, AskClose}, AskOpen, true},
    {"OpenAfterEnd", {AskEnd}, AskOpen, false},
    {"CloseWithNothingOpen", {}, AskClose, false},
    {"CloseTwice", {AskOpen, AskClose}, AskClose, false},
    {"CloseWhileOpen", {AskOpen, Opening, OpenedOk}, AskClose, true},
    {"CloseAfterAFailure", {AskOpen, Opening, OpenFailed}, AskClose, true},
    {"CloseAfterEnd", {AskOpen, AskEnd}, AskClose, false},
};

class DeviceAsks : public ::testing::TestWithParam<AskCase> {};

TEST_P(DeviceAsks, NewsOnlyWhenItChangesWhatIsAsked) {
    DeviceState state = After(GetParam().before);
    const bool news = GetParam().ask == AskOpen ? state.AskOpen() : state.AskClose();
    EXPECT_EQ(news, GetParam().isNews);
}

INSTANTIATE_TEST_SUITE_P(Asks, DeviceAsks, ::testing::ValuesIn(AskCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::sound::testing
