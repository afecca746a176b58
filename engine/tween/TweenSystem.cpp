/*
 * Starts tweens and moves the running ones each frame. Every factory goes through Play, which
 * stamps the tween with the current game time and puts it in one shared list. RunPhase then moves
 * each tween to the time passed since its stamp and afterwards drops the ones that are no longer
 * active. A tween that has a parent sequence is skipped and dropped too, because its sequence
 * moves it.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TweenSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) {
        return;
    }
    const double now = world_.GetTime().time;
    // Tweens made by callbacks during this loop join at the end of the list and wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: a callback that makes a tween can grow the list
        // and move its elements while this one is still in use.
        const std::shared_ptr<Tween> tween = tweens_[i];
        if (tween->parent_ || !tween->IsActive()) {
            continue;
        }
        tween->busy_ = true;
        // The position is absolute rather than a sum of frame steps, so a tween made at time 10.0
        // is moved to 0.5 when the clock reads 10.5, however many frames lay between.
        tween->MoveTo(now - tween->playedAt_);
        tween->busy_ = false;
        // A finish requested while the tween was busy is carried out here, once MoveTo has
        // returned.
        if (tween->finishRequested_) {
            tween->finishRequested_ = false;
            tween->Kill(true);
        }
    }
    // Removal waits for the end of the loop so that the indices above stay valid.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->parent_ || !t->IsActive(); });
}

size_t TweenSystem::ActiveCount() const {
    // Filtered, because between phases the list can still hold tweens that were killed or placed
    // in a sequence.
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const std::shared_ptr<Tween>& t) { return !t->parent_ && t->IsActive(); }));
}

template <class T> T& TweenSystem::Play(std::shared_ptr<T> tween) {
    tween->playedAt_ = world_.GetTime().time;
    // The reference is taken before the pointer is moved from; it stays good when the list grows,
    // since the tween itself does not move.
    T& played = *tween;
    tweens_.push_back(std::move(tween));
    return played;
}

template <class T>
ValueTween<T>& TweenSystem::MakeValueTween(GameObject* owner, std::function<T()> getter,
                                           std::function<void(const T&)> setter, const T& end,
                                           double duration) {
    // The negated comparison also catches a duration that is not a number, which fails every
    // comparison.
    if (!(duration >= 0.0) || std::isinf(duration)) {
        Log().warn("tween duration {} refused: it must be zero or more seconds; the tween ends at once",
                   duration);
        duration = 0.0;
    }
    ValueTween<T>& tween =
        Play(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
    if (owner) {
        tween.SetOwner(*owner);
    }
    return tween;
}

ValueTween<float>& TweenSystem::FloatTo(GameObject* owner, std::function<float()> getter,
                                        std::function<void(const float&)> setter, float end,
                                        double duration) {
    return MakeValueTween<float>(owner, std::move(getter), std::move(setter), end, duration);
}

ValueTween<Color>& TweenSystem::ColorTo(GameObject* owner, std::function<Color()> getter,
                                        std::function<void(const Color&)> setter, const Color& end,
                                        double duration) {
    return MakeValueTween<Color>(owner, std::move(getter), std::move(setter), end, duration);
}

ValueTween<Vec3>& TweenSystem::ScaleTo(Transform& target, const Vec3& end, double duration) {
    // Through a handle, so that nothing reaches the transform after its object is gone.
    const Ref<GameObject> object = &target.GetGameObject();
    // Once the object is gone the getter answers a scale of one and the setter does nothing.
    auto getter = [object] { return object ? object->GetTransform().LocalScale() : Vec3(1.0f); };
    auto setter = [object](const Vec3& scale) {
        if (object) {
            object->GetTransform().SetLocalScale(scale);
        }
    };
    return MakeValueTween<Vec3>(&target.GetGameObject(), getter, setter, end, duration);
}

TweenSequence& TweenSystem::NewSequence() {
    return Play(std::make_shared<TweenSequence>());
}

} // namespace engine
