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

    // Runs that draw nothing (the headless game, benchmarks) say so: the rigs' bones, which only the picture
    // shows, are then not posed and their IK passes, which only bend that pose, do not come. States,
    // parameters, root motion and scale pulses go on as ever.
    void SetPosesUnseen(bool unseen) { posesUnseen_ = unseen; }
    bool PosesUnseen() const { return posesUnseen_; }

private:
    friend class Animator;

    void Add(Animator& animator);
    void Remove(Animator& animator);

    World& world_;
    std::vector<Ref<Animator>> animators_;
    bool posesUnseen_ = false;
};

} // namespace engine
