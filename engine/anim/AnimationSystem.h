#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class Animator;

// Runs every active, enabled animator once per frame in the animation phase, in the order they became active.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}

    void RunPhase(FramePhase phase) override;

private:
    friend class Animator;

    void Add(Animator& animator);
    void Remove(Animator& animator);

    World& world_;
    std::vector<Ref<Animator>> animators_;
};

} // namespace engine
