/*
 * Picks Idle, Walk or Run each frame from the ground speed the motor really made, so a person
 * pushing against a wall slows down or idles. For the two moving states it also sets how fast the
 * motion plays.
 */
#include "services/rigs/PersonAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "services/rigs/CharacterMotor.h"

#include <cmath>

namespace {

constexpr const char* IDLE = "Idle";
constexpr const char* WALK = "Walk";
constexpr const char* RUN = "Run";

// How fast the motion plays for a ground speed; a bad reference speed plays it at its own pace.
float PaceOf(float speed, float motionSpeed) {
    // A walk made for 1.4 m/s plays at 0.5 when the ground speed is 0.7. Zero, negative and
    // non-finite references are kept out of the division.
    return std::isfinite(motionSpeed) && motionSpeed > 0.0f ? speed / motionSpeed : 1.0f;
}

} // namespace

void PersonAnimation::Reflect() {
    engine::Reflection::Instance()
        .Register<PersonAnimation>("PersonAnimation")
        .Field("walkFrom", &PersonAnimation::walkFrom)
        .Field("runFrom", &PersonAnimation::runFrom)
        .Field("walkMotionSpeed", &PersonAnimation::walkMotionSpeed)
        .Field("runMotionSpeed", &PersonAnimation::runMotionSpeed)
        .Field("speedParameter", &PersonAnimation::speedParameter);
}

void PersonAnimation::OnActivate() {
    animator_ = GetGameObject().GetComponent<engine::Animator>();
    motor_ = GetGameObject().GetComponent<CharacterMotor>();
    // Warned about once per activation; OnFrame then returns quietly.
    if (!animator_ || !motor_) {
        engine::Log().warn("{}: PersonAnimation needs an Animator and a CharacterMotor on its object",
                           GetGameObject().Path());
    }
}

void PersonAnimation::OnFrame() {
    engine::Animator* animator = animator_.Get();
    const CharacterMotor* motor = motor_.Get();
    if (!animator || !motor) {
        return;
    }
    const float speed = motor->Speed();
    const char* state = IDLE;
    // The higher threshold comes first, since a running speed passes the walking test too. With
    // the defaults, 3.2 m/s runs at a pace of about 0.91. Idle leaves the parameter at its last
    // value.
    if (speed >= runFrom) {
        state = RUN;
        animator->SetFloat(speedParameter, PaceOf(speed, runMotionSpeed));
    } else if (speed >= walkFrom) {
        state = WALK;
        animator->SetFloat(speedParameter, PaceOf(speed, walkMotionSpeed));
    }
    // Playing the state already on goes on undisturbed.
    animator->Play(state);
}
