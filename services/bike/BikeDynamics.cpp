/*
 * Advances the bike's speed, steering and lean by one time step from the rider's input. Step
 * updates the speed first, moves the steering towards the input, derives the turn from both, and
 * lets the lean follow the angle that balances that turn. These three values carry over between
 * steps, so the caller must report a shortened move through Blocked, or clear everything through
 * Hold.
 */
#include "services/bike/BikeDynamics.h"

#include "engine/core/Math.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Designer numbers that are not a number, or negative, count as nothing.
float Sane(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

float Clamped(float value, float low, float high) {
    // std::clamp lets a NaN through, and once in the speed or steering it would stay there, so
    // input that is not finite counts as none.
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

// Loses up to `amount` of speed without passing through zero.
float Slow(float speed, float amount) {
    return speed > 0.0f ? std::max(speed - amount, 0.0f) : std::min(speed + amount, 0.0f);
}

} // namespace

void BikeDynamics::Reflect() {
    engine::Reflection::Instance()
        .Record<BikeDynamics>("BikeDynamics")
        .Field("maxSpeed", &BikeDynamics::maxSpeed)
        .Field("maxReverseSpeed", &BikeDynamics::maxReverseSpeed)
        .Field("acceleration", &BikeDynamics::acceleration)
        .Field("brakeDeceleration", &BikeDynamics::brakeDeceleration)
        .Field("rollingResistance", &BikeDynamics::rollingResistance)
        .Field("drag", &BikeDynamics::drag)
        .Field("wheelBase", &BikeDynamics::wheelBase)
        .Field("maxSteerAngle", &BikeDynamics::maxSteerAngle)
        .Field("topSpeedSteerAngle", &BikeDynamics::topSpeedSteerAngle)
        .Field("steerRate", &BikeDynamics::steerRate)
        .Field("maxLean", &BikeDynamics::maxLean)
        .Field("leanRate", &BikeDynamics::leanRate);
}

BikeDynamics::Motion BikeDynamics::Step(const Controls& controls, float dt, float gravity) {
    // Written as a negated comparison so that a NaN step is refused too. The state stays as it was
    // and no motion is returned.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return {};
    }
    Accelerate(controls, dt);
    // At the default rate of 3, a step of 0.02 s moves the steering by at most 0.06.
    steer_ = engine::MoveTowards(steer_, Clamped(controls.steer, -1.0f, 1.0f), Sane(steerRate) * dt);

    const float wheelAngle = glm::radians(SteerAngle());
    const float base = Sane(wheelBase);
    // A bicycle turns about a point on its rear axle line: yaw rate = speed * tan(wheel angle) / wheel base.
    const float yawRate = base > 0.0f ? speed_ * std::tan(wheelAngle) / base : 0.0f;

    // Leaning by atan(v * yaw rate / g) balances the pull out of the turn.
    const float g = std::isfinite(gravity) && gravity > 0.0f ? gravity : 9.81f;
    // With the defaults at 14 m/s and full steer, the wheel is at 6 degrees and the yaw rate is
    // about 1.05 rad/s. That asks for a lean of about 56 degrees, which the limit below cuts to
    // 40.
    const float balance = glm::degrees(std::atan(speed_ * yawRate / g));
    const float limit = Sane(maxLean);
    lean_ = engine::MoveTowards(lean_, std::clamp(balance, -limit, limit), Sane(leanRate) * dt);

    return {speed_ * dt, glm::degrees(yawRate * dt)};
}

void BikeDynamics::Accelerate(const Controls& controls, float dt) {
    const float throttle = Clamped(controls.throttle, 0.0f, 1.0f);
    const float brake = Clamped(controls.brake, 0.0f, 1.0f);
    if (throttle > 0.0f) {
        // Throttle while rolling backwards first brakes the roll.
        speed_ += (speed_ < 0.0f ? Sane(brakeDeceleration) : Sane(acceleration)) * throttle * dt;
    }
    if (brake > 0.0f) {
        // Braking stops at zero within a step, so backing up can begin only on a following step,
        // at half the forward acceleration.
        if (speed_ > 0.0f) {
            speed_ = std::max(speed_ - Sane(brakeDeceleration) * brake * dt, 0.0f);
        } else {
            speed_ -= 0.5f * Sane(acceleration) * brake * dt;
        }
    }
    // At 14 m/s the defaults lose 0.4 + 0.05 * 14 = 1.1 m/s each second, well below the 4.5 the
    // throttle adds, so the clamp below sets the top speed, not the drag.
    speed_ = Slow(speed_, (Sane(rollingResistance) + Sane(drag) * std::abs(speed_)) * dt);
    speed_ = std::clamp(speed_, -Sane(maxReverseSpeed), Sane(maxSpeed));
}

void BikeDynamics::Hold() {
    speed_ = 0.0f;
    steer_ = 0.0f;
    lean_ = 0.0f;
}

// The result stays between zero and the current speed, so a collision can neither speed the bike
// up nor reverse it: at 10 m/s, a made speed of -0.5 gives 0.
void BikeDynamics::Blocked(float madeSpeed) {
    if (!std::isfinite(madeSpeed)) {
        speed_ = 0.0f;
    } else if (speed_ > 0.0f) {
        speed_ = std::clamp(madeSpeed, 0.0f, speed_);
    } else {
        speed_ = std::clamp(madeSpeed, speed_, 0.0f);
    }
}

// Blends between the two angles by share of top speed: full steer at 7 of 14 m/s gives 30 + (6 -
// 30) * 0.5 = 18 degrees.
float BikeDynamics::SteerAngle() const {
    const float top = Sane(maxSpeed);
    const float share = top > 0.0f ? std::min(std::abs(speed_) / top, 1.0f) : 0.0f;
    return steer_ * (Sane(maxSteerAngle) + (Sane(topSpeedSteerAngle) - Sane(maxSteerAngle)) * share);
}

float BikeDynamics::TurningRadius() const {
    const float angle = std::abs(glm::radians(SteerAngle()));
    // Near zero the division would blow up, so this counts as straight. Full steer at a standstill
    // gives 1.4 / tan(30°), about 2.42 m, with no sign for the side.
    if (angle < 1e-6f) {
        return std::numeric_limits<float>::infinity();
    }
    return Sane(wheelBase) / std::tan(angle);
}
