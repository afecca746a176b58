#pragma once

#include "engine/core/Math.h"
#include "game/balloons/BalloonSettings.h"

#include <cstdint>

namespace engine {
class Random;
}

// One round at the archery range, without the range: a quiver of arrows shot one at a time, points for every
// balloon an arrow pops by how far away it was, and a new wind for each arrow. The round is over once the
// last arrow has come down (or the player ends it).
class ArcherRound {
public:
    ArcherRound(const BalloonSettings& settings, engine::Random& random);

    static int32_t PointsFor(float distance, const BalloonSettings& settings);

    int32_t ArrowsLeft() const { return arrowsLeft_; }
    bool InFlight() const { return inFlight_; }
    // An arrow may leave the bow: one left, none in the air, the round not over.
    bool CanShoot() const { return arrowsLeft_ > 0 && !inFlight_ && !Over(); }
    // Takes an arrow from the quiver; false (nothing changes) when none may leave.
    bool Shoot();
    // A balloon that far away popped by the arrow in the air: the points it earned (none without an arrow
    // in the air).
    int32_t Hit(float distance);
    // The arrow in the air came down or flew off; the wind turns for the next one.
    void Landed();
    void End() { ended_ = true; }
    bool Over() const { return ended_ || (arrowsLeft_ <= 0 && !inFlight_); }
    // True once, the first time it is asked after the round is over.
    bool TakeFinish();

    int32_t Score() const { return score_; }
    int32_t Hits() const { return hits_; }
    // Horizontal, in metres per second.
    engine::Vec3 Wind() const { return wind_; }

private:
    void NewWind();

    BalloonSettings settings_;
    engine::Random& random_;
    int32_t arrowsLeft_ = 0;
    int32_t score_ = 0;
    int32_t hits_ = 0;
    engine::Vec3 wind_{0.0f};
    bool inFlight_ = false;
    bool ended_ = false;
    bool finished_ = false;
};
