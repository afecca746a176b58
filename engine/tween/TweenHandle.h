#pragma once

#include "engine/tween/Tween.h"

#include <memory>

namespace engine {

// A weak handle to a played tween. It reads as inactive once the tween is complete or killed; it never keeps
// a tween alive.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween& tween) : tween_(tween.weak_from_this()) {}

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // The tween while it is active, else null.
    Tween* Get() const;
    // Stops it where it is, or with complete first brings it to its end and runs its callbacks. A tween
    // inside a sequence is killed with its sequence: killing it alone is refused.
    void Kill(bool complete = false);
    void Reset() { tween_.reset(); }

private:
    std::weak_ptr<Tween> tween_;
};

} // namespace engine
