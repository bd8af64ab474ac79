// The e2e game fixture with what the hardening cases share: the record files
// in the game's folder, and proof that the game went on after a fault.
#pragma once

#include <filesystem>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::hardening {

class HardeningGameTest : public e2e::GameTest {
protected:
    std::filesystem::path RecFile() const { return folder_.Work() / records::BestFileName; }
    std::filesystem::path SpeedFile() const { return folder_.Work() / records::SpeedFileName; }
    std::filesystem::path StderrFile() const { return folder_.File("stderr.txt"); }

    // Gives the game window the keyboard back (an error box may have had it),
    // starts the next round and checks that it plays `notes` notes to PLAY.
    void ExpectTheNextRoundPlays(std::size_t notes);

    // Wins a round whose win saves a record that cannot be saved. The error
    // box then covers the window before the watcher can see the last pad
    // rest, so unlike Player::WinRound this only waits for it to light.
    // False when the round did not go as expected.
    bool WinRoundWhoseSaveFails();
};

}  // namespace pellamo::hardening
