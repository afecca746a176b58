#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Transform;

// Plays tweens in game time, in the frame's tween phase. A tween is played from the moment it is made: its
// clock reads the game time passed since then, so one made during a frame's every-frame calls shows its start
// in that frame's tween phase. The factories return the new tween for configuring in the same frame; keep a
// TweenHandle to it to kill it later.
//
//   TweenHandle pop = tweens.ScaleTo(hint.GetTransform(), {1, 1,
//   1}, 1.0).SetEase(Ease::OutBounce).OnComplete(done);
class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}

    void RunPhase(FramePhase phase) override;

    // Value tweens through a getter and a setter. With an owner, the tween dies (without completing) when the
    // owner is destroyed; give one whenever the setter reaches into a scene object.
    ValueTween<float>& FloatTo(GameObject* owner, std::function<float()> getter,
                               std::function<void(const float&)> setter, float end, double duration);
    ValueTween<Color>& ColorTo(GameObject* owner, std::function<Color()> getter,
                               std::function<void(const Color&)> setter, const Color& end, double duration);
    // The transform's local scale; its object is the owner.
    ValueTween<Vec3>& ScaleTo(Transform& target, const Vec3& end, double duration);
    TweenSequence& NewSequence();

    // Played tweens that are still running (a sequence counts once).
    size_t ActiveCount() const;

private:
    template <class T>
    ValueTween<T>& MakeValueTween(GameObject* owner, std::function<T()> getter,
                                  std::function<void(const T&)> setter, const T& end, double duration);
    template <class T> T& Play(std::shared_ptr<T> tween);

    World& world_;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

} // namespace engine
