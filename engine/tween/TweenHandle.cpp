/*
 * Reaches a played tween through a weak pointer and treats an expired one as inactive.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"

namespace engine {

bool TweenHandle::IsActive() const {
    const std::shared_ptr<Tween> tween = tween_.lock();
    return tween && tween->IsActive();
}

Tween* TweenHandle::Get() const {
    const std::shared_ptr<Tween> tween = tween_.lock();
    return tween && tween->IsActive() ? tween.get() : nullptr;
}

void TweenHandle::Kill(bool complete) {
    // The shared pointer keeps the tween alive through Kill, even if a callback makes its other
    // holders let go.
    const std::shared_ptr<Tween> tween = tween_.lock();
    if (!tween) {
        return;
    }
    if (tween->IsNested()) {
        Log().warn("a tween inside a sequence cannot be killed alone; kill its sequence");
        return;
    }
    tween->Kill(complete);
}

} // namespace engine
