/*
 * Keeps the quiver, score and wind of a round as plain state. For each arrow the caller runs
 * Shoot, then Hit for each balloon popped, then Landed, which frees the bow and turns the wind.
 */
#include "game/balloons/ArcherRound.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ArcherRound::ArcherRound(const BalloonSettings& settings, engine::Random& random)
    : settings_(settings), random_(random), arrowsLeft_(settings.archerArrows) {
    NewWind();
}

// With 0.25 points per metre, 30 m gives 7.5, which lround takes to 8.
int32_t ArcherRound::PointsFor(float distance, const BalloonSettings& settings) {
    // Even the nearest balloon is worth a point.
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(distance * settings.archerPointsPerMetre)));
}

bool ArcherRound::Shoot() {
    if (!CanShoot()) {
        return false;
    }
    --arrowsLeft_;
    inFlight_ = true;
    return true;
}

int32_t ArcherRound::Hit(float distance) {
    // Once End is called, an arrow still in the air earns nothing more.
    if (!inFlight_ || ended_) {
        return 0;
    }
    const int32_t points = PointsFor(distance, settings_);
    score_ += points;
    ++hits_;
    return points;
}

void ArcherRound::Landed() {
    if (!inFlight_) {
        return;
    }
    inFlight_ = false;
    NewWind();
}

bool ArcherRound::TakeFinish() {
    if (!Over() || finished_) {
        return false;
    }
    finished_ = true;
    return true;
}

void ArcherRound::NewWind() {
    const float angle = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float speed = random_.Range(0.0f, static_cast<float>(settings_.archerMaxWind));
    // Angle 0 blows along +Z, a quarter turn along +X.
    wind_ = {speed * std::sin(angle), 0.0f, speed * std::cos(angle)};
}
