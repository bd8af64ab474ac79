// The settings the game hands the sound libraries through the environment: a
// player's own choice of server buffer and stream properties wins; a daemon is
// never started.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "sound/SoundLibrarySetup.h"
#include "tests/support/EnvironmentVariable.h"

namespace pellamo::sound::testing {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

struct SetupCase {
    const char* name;
    const char* playersLatency;  // nullptr: not set
    const char* playersBinary;
    const char* expectedLatency;  // nullptr: the game's own
};

void PrintTo(const SetupCase& c, std::ostream* out) { *out << c.name; }

class SoundLibrarySetup : public ::testing::TestWithParam<SetupCase> {
protected:
    void SetUp() override {
        const SetupCase& c = GetParam();
        testsupport::SetOrUnsetVariable("PULSE_LATENCY_MSEC", c.playersLatency);
        testsupport::SetOrUnsetVariable("PULSE_BINARY", c.playersBinary);
    }
};

TEST_P(SoundLibrarySetup, KeepsThePlayersBufferAndNeverStartsADaemon) {
    SetUpSoundLibraries();
    const char* expected = GetParam().expectedLatency;
    EXPECT_EQ(Variable("PULSE_LATENCY_MSEC"),
              std::optional<std::string>(expected != nullptr ? expected : std::to_string(ServerBufferMilliseconds)));
    EXPECT_EQ(Variable("PULSE_BINARY"), std::optional<std::string>("/bin/false"));
}

INSTANTIATE_TEST_SUITE_P(Environments, SoundLibrarySetup,
                         ::testing::Values(SetupCase{"NothingSet", nullptr, nullptr, nullptr},
                                           SetupCase{"PlayersBuffer", "60", nullptr, "60"},
                                           SetupCase{"PlayersDaemon", nullptr, "/usr/bin/pulseaudio", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mixer's names go to libpulse and libpipewire through the environment,
// where a player's own setting of the same property wins.
TEST(StreamNames, AreGivenToTheLibrariesUnlessThePlayerSetTheirOwn) {
    const StreamNames names{"Pellamo", "pellamo", "Pad sounds"};
    for (const char* variable : {"PULSE_PROP_application.icon_name", "PULSE_PROP_media.role", "PIPEWIRE_PROPS"})
        ::unsetenv(variable);
    NameSoundStream(names);
    EXPECT_EQ(Variable("PULSE_PROP_application.icon_name"), std::optional<std::string>("pellamo"));
    EXPECT_EQ(Variable("PULSE_PROP_media.role"), std::optional<std::string>("game"));
    EXPECT_EQ(Variable("PIPEWIRE_PROPS"), std::optional<std::string>("{ application.icon-name = \"pellamo\" }"));

    ::setenv("PULSE_PROP_media.role", "music", 1);
    ::setenv("PIPEWIRE_PROPS", "{ media.role = Music }", 1);
    NameSoundStream(names);
    EXPECT_EQ(Variable("PULSE_PROP_media.role"), std::optional<std::string>("music"));
    EXPECT_EQ(Variable("PIPEWIRE_PROPS"), std::optional<std::string>("{ media.role = Music }"));
}

}  // namespace
}  // namespace pellamo::sound::testing
