#pragma once

#include "engine/core/Math.h"

struct BalloonSettings;

// An arrow in the air: it leaves the bow along its aim at a speed set by the draw and then falls under
// gravity while the wind pushes it sideways, both constant through a shot, so its path is the parabola p(t) =
// p0 + v0 t + a t^2 / 2 with a = gravity + windPush * wind. Steps follow that curve exactly, whatever their
// length, so a shot lands where the formula says at any frame rate.
struct ArrowFlight {
    engine::Vec3 position{0.0f};
    engine::Vec3 velocity{0.0f};
    engine::Vec3 acceleration{0.0f};

    // The speed of a draw from 0 (barely pulled) to 1 (full); a draw outside that range is taken to its end.
    static float SpeedFor(float draw, const BalloonSettings& settings);
    // The aim as a direction: yaw turns +Z towards +X, pitch raises it, both in degrees.
    static engine::Vec3 Direction(float yawDegrees, float pitchDegrees);
    static ArrowFlight Launch(engine::Vec3 from, engine::Vec3 direction, float draw, engine::Vec3 gravity,
                              engine::Vec3 wind, const BalloonSettings& settings);

    // Where the arrow is after that many seconds more, and how it moves there.
    void Advance(float seconds);
    // The way the arrow points: along its velocity.
    engine::Vec3 Heading() const;
};
