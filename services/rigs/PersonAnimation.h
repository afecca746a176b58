#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Animator;
}
class CharacterMotor;

// Plays the person's Idle, Walk or Run state by the ground speed its CharacterMotor makes, and sets the
// animator's speed parameter so the feet keep pace with the ground. Needs an Animator and a CharacterMotor
// on its object.
class PersonAnimation : public engine::Component {
public:
    static void Reflect();

    // Metres per second from which the person walks, and from which it runs.
    float walkFrom = 0.15f;
    float runFrom = 3.0f;
    // Ground speeds at which the walk and run motions play at their own pace.
    float walkMotionSpeed = 1.4f;
    float runMotionSpeed = 3.5f;
    std::string speedParameter = "animSpeed";

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<CharacterMotor> motor_;
};
