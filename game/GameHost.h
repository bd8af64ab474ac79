// Everything the game asks of the program around it. The window implements it;
// tests implement it with a recording fake.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellamo {

// Timer numbers as the window names them: Timer1 ... Timer4.
constexpr int TimerNoteOn = 1;
constexpr int TimerNoteOff = 2;
constexpr int TimerRight = 3;
constexpr int TimerWrong = 4;

class GameHost {
public:
    virtual void LightPad(int direction) = 0;
    virtual void RestAllPads() = 0;
    virtual void ShowRoundScreen() = 0;
    virtual void ShowTitleScreen() = 0;

    virtual void SetCaption(std::string_view text) = 0;
    // labelNumber is the window's numbered label: 2, 3, 5, 6, 7 or 8.
    virtual void SetLabel(int labelNumber, std::string_view text) = 0;

    virtual void EnableTimer(int timerNumber) = 0;
    virtual void DisableTimer(int timerNumber) = 0;
    virtual void SetTimerInterval(int timerNumber, int milliseconds) = 0;

    // Plays the direction's sound and returns when it has ended.
    virtual void PlayPadSound(int direction) = 0;

    // Write the value to its record file. May throw std::exception; the game
    // finishes the handler and then passes the message to ReportError.
    virtual void SaveBest(std::int16_t best) = 0;
    virtual void SaveSpeed(std::uint8_t speed) = 0;
    virtual void ReportError(std::string_view message) = 0;

    // Reseed once per round from the clock, then draw uniformly from 0 to 3.
    virtual void ReseedRandom() = 0;
    virtual std::int16_t RandomDirection() = 0;

protected:
    ~GameHost() = default;
};

}  // namespace pellamo
