/*
 * Turns an aim and a draw into a launch velocity and moves the arrow along its path. Launch fixes
 * the acceleration once, so Advance needs only the elapsed time.
 */
#include "game/balloons/ArrowFlight.h"

#include "game/balloons/BalloonSettings.h"

#include <algorithm>
#include <cmath>

float ArrowFlight::SpeedFor(float draw, const BalloonSettings& settings) {
    // NaN is caught first because clamp would let it through.
    const double pulled = std::isnan(draw) ? 0.0 : std::clamp(static_cast<double>(draw), 0.0, 1.0);
    return static_cast<float>(settings.archerMinSpeed +
                              (settings.archerMaxSpeed - settings.archerMinSpeed) * pulled);
}

engine::Vec3 ArrowFlight::Direction(float yawDegrees, float pitchDegrees) {
    const float yaw = glm::radians(yawDegrees);
    const float pitch = glm::radians(pitchDegrees);
    // Yaw 90 with pitch 0 gives +X; the cos(pitch) factor keeps the length at 1 as the aim rises.
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

ArrowFlight ArrowFlight::Launch(engine::Vec3 from, engine::Vec3 direction, float draw, engine::Vec3 gravity,
                                engine::Vec3 wind, const BalloonSettings& settings) {
    ArrowFlight flight;
    flight.position = from;
    const float length = glm::length(direction);
    // A direction of no length falls back to +Z instead of dividing by zero.
    const engine::Vec3 unit = length > 1e-6f ? direction / length : engine::Vec3(0.0f, 0.0f, 1.0f);
    flight.velocity = unit * SpeedFor(draw, settings);
    flight.acceleration = gravity + static_cast<float>(settings.archerWindPush) * wind;
    return flight;
}

void ArrowFlight::Advance(float seconds) {
    // Position moves first because the formula needs the velocity from the start of the step.
    position += velocity * seconds + 0.5f * acceleration * seconds * seconds;
    velocity += acceleration * seconds;
}

engine::Vec3 ArrowFlight::Heading() const {
    const float speed = glm::length(velocity);
    return speed > 1e-6f ? velocity / speed : engine::Vec3(0.0f, 0.0f, 1.0f);
}
