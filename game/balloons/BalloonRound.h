#pragma once

#include "game/balloons/BalloonSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
}

// The four ways to play the rising balloons, stored under "Balloon" by the menu.
enum class BalloonMode { Numbers, Letters, Challenge, Free };

// "123", "ABC", "Challeng", "Free"; none for any other text.
std::optional<BalloonMode> BalloonModeFromKey(const std::string& key);
const char* BalloonModeKey(BalloonMode mode);

// One round's rules, without the screen. Numbers and letters are popped in order from the first; a wrong pop
// costs a life and the round ends when the sequence is done or the lives are gone. The challenge runs on a
// clock: the target shown changes after each correct pop, a wrong pop costs a penalty (the score never goes
// below zero) and balloons rise faster as the score grows. Free play counts pops and ends only when the
// player ends it.
class BalloonRound {
public:
    enum class Outcome { Correct, Wrong, Counted, Ignored };

    BalloonRound(BalloonMode mode, const BalloonSettings& settings, engine::Random& random);

    BalloonMode Mode() const { return mode_; }
    Outcome Pop(const std::string& label);
    // The challenge's clock; the other modes have none.
    void Advance(double seconds);
    // The player stops here; the round is over whatever its mode.
    void End() { ended_ = true; }
    bool Over() const;
    // True once, the first time it is asked after the round is over: what pays the round asks it.
    bool TakeFinish();

    // The label a new balloon carries: what the player needs next when no balloon on screen shows it,
    // otherwise one close to it (in order) or any (the challenge). Empty in free play.
    std::string NextLabel(const std::vector<std::string>& showing);

    int32_t Score() const { return score_; }
    int32_t Lives() const { return lives_; }
    double SecondsLeft() const { return secondsLeft_; }
    // The label to pop next: the next in order or the challenge's target; empty in free play or when done.
    std::string Wanted() const;
    // How much faster than at the start balloons rise.
    double SpeedFactor() const;

private:
    std::string RandomLabel(size_t from, size_t count);
    void NewTarget();

    BalloonMode mode_;
    BalloonSettings settings_;
    engine::Random& random_;
    std::vector<std::string> labels_;
    size_t next_ = 0;
    std::string target_;
    int32_t score_ = 0;
    int32_t lives_ = 0;
    double secondsLeft_ = 0.0;
    bool ended_ = false;
    bool finished_ = false;
};
