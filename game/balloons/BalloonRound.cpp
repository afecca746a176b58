/*
 * Keeps one round's labels, score, lives and clock, and decides what a pop does to them. The
 * constructor fills the label list for the mode: the sequence modes walk it with next_, the
 * challenge draws targets from it at random, and free play leaves it empty. The caller feeds in
 * time through Advance and taps through Pop, asks NextLabel what a new balloon carries, and polls
 * TakeFinish to settle the round. Over is worked out afresh on each call, and Pop and Advance
 * change nothing once it is true.
 */
#include "game/balloons/BalloonRound.h"

#include "engine/core/Random.h"

#include <algorithm>

namespace {

// A new balloon in order carries the label wanted or one of the few after it, so a wrong pop is a choice.
constexpr size_t ORDER_WINDOW = 4;

std::vector<std::string> NumbersTo(int32_t last) {
    std::vector<std::string> labels;
    for (int32_t i = 1; i <= last; ++i) {
        labels.push_back(std::to_string(i));
    }
    return labels;
}

std::vector<std::string> Letters() {
    std::vector<std::string> labels;
    for (char c = 'A'; c <= 'Z'; ++c) {
        labels.emplace_back(1, c);
    }
    return labels;
}

bool Shows(const std::vector<std::string>& showing, const std::string& label) {
    return std::find(showing.begin(), showing.end(), label) != showing.end();
}

} // namespace

std::optional<BalloonMode> BalloonModeFromKey(const std::string& key) {
    for (BalloonMode mode :
         {BalloonMode::Numbers, BalloonMode::Letters, BalloonMode::Challenge, BalloonMode::Free}) {
        // Matching through BalloonModeKey keeps each key's spelling in one place. The match is
        // exact, so an empty text finds no mode.
        if (key == BalloonModeKey(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

const char* BalloonModeKey(BalloonMode mode) {
    switch (mode) {
    case BalloonMode::Numbers:
        return "123";
    case BalloonMode::Letters:
        return "ABC";
    case BalloonMode::Challenge:
        return "Challeng";
    case BalloonMode::Free:
        break;
    }
    return "Free";
}

// The settings are copied, but the random source is held by reference and has to outlive the
// round.
BalloonRound::BalloonRound(BalloonMode mode, const BalloonSettings& settings, engine::Random& random)
    : mode_(mode), settings_(settings), random_(random), lives_(settings.lives) {
    switch (mode_) {
    case BalloonMode::Numbers:
        labels_ = NumbersTo(settings_.numbersTo);
        break;
    case BalloonMode::Letters:
        labels_ = Letters();
        break;
    case BalloonMode::Challenge:
        labels_ = NumbersTo(9);
        for (std::string& letter : Letters()) {
            labels_.push_back(std::move(letter));
        }
        secondsLeft_ = settings_.challengeSeconds;
        NewTarget();
        break;
    case BalloonMode::Free:
        break;
    }
}

BalloonRound::Outcome BalloonRound::Pop(const std::string& label) {
    if (Over()) {
        return Outcome::Ignored;
    }
    switch (mode_) {
    case BalloonMode::Free:
        ++score_;
        return Outcome::Counted;
    case BalloonMode::Challenge:
        if (label == target_) {
            score_ += settings_.challengePoints;
            NewTarget();
            return Outcome::Correct;
        }
        // With the default penalty of 5, a score of 3 drops to 0, not -2. The target stays as it
        // was.
        score_ = std::max(score_ - settings_.challengePenalty, 0);
        return Outcome::Wrong;
    case BalloonMode::Numbers:
    case BalloonMode::Letters:
        break;
    }
    // Over() was false above, so next_ is a valid index here. A wrong pop leaves it alone, and the
    // same label stays wanted.
    if (label == labels_[next_]) {
        ++next_;
        ++score_;
        return Outcome::Correct;
    }
    --lives_;
    return Outcome::Wrong;
}

void BalloonRound::Advance(double seconds) {
    if (mode_ == BalloonMode::Challenge && !Over()) {
        secondsLeft_ = std::max(secondsLeft_ - seconds, 0.0);
    }
}

bool BalloonRound::Over() const {
    if (ended_) {
        return true;
    }
    switch (mode_) {
    case BalloonMode::Numbers:
    case BalloonMode::Letters:
        return next_ >= labels_.size() || lives_ <= 0;
    case BalloonMode::Challenge:
        return secondsLeft_ <= 0.0;
    case BalloonMode::Free:
        break;
    }
    return false;
}

bool BalloonRound::TakeFinish() {
    if (!Over() || finished_) {
        return false;
    }
    finished_ = true;
    return true;
}

std::string BalloonRound::NextLabel(const std::vector<std::string>& showing) {
    const std::string wanted = Wanted();
    if (wanted.empty() || !Shows(showing, wanted)) {
        return wanted;
    }
    if (mode_ == BalloonMode::Challenge) {
        return RandomLabel(0, labels_.size());
    }
    // The draw starts at the wanted label itself, so duplicates can appear, and it shrinks near
    // the end: with 20 numbers and 18 wanted, next_ is 17 and min(5, 3) leaves 18, 19 and 20.
    return RandomLabel(next_, std::min(ORDER_WINDOW + 1, labels_.size() - next_));
}

std::string BalloonRound::Wanted() const {
    if (mode_ == BalloonMode::Challenge) {
        return Over() ? std::string() : target_;
    }
    return next_ < labels_.size() ? labels_[next_] : std::string();
}

double BalloonRound::SpeedFactor() const {
    if (mode_ != BalloonMode::Challenge) {
        return 1.0;
    }
    // With the defaults a score of 100 gives 1.4, and from 250 on the factor stays at 2.
    return std::min(1.0 + score_ * settings_.challengeSpeedPerPoint, settings_.challengeTopSpeed);
}

std::string BalloonRound::RandomLabel(size_t from, size_t count) {
    return labels_[from + static_cast<size_t>(random_.Range(0, static_cast<int>(count)))];
}

void BalloonRound::NewTarget() {
    // Never the same target twice running, so every correct pop shows a change.
    std::string target;
    // This ends only if there are two different labels to draw from; the challenge has 35. On the
    // first call target_ is still empty, so the first draw is taken.
    do {
        target = RandomLabel(0, labels_.size());
    } while (target == target_);
    target_ = std::move(target);
}
