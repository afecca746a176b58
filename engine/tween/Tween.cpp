/*
 * Turns a clock position into a position within a cycle and hands it to the subclass through Seek.
 * MoveTo is the main path: it waits out the delay, calls OnStart once, plays through each cycle
 * boundary it passes and then completes. Seek, OnStart and callbacks can kill the tween or its
 * owner, so Dead is checked again after them. Setters refuse bad values with a warning and keep
 * the old ones.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        Log().warn("tween delay {} refused: it must be zero or more seconds", seconds);
        return *this;
    }
    delay_ = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops < 1 && loops != INFINITE_LOOPS) {
        Log().warn("tween loop count {} refused: at least 1, or endless", loops);
        return *this;
    }
    if (loops == INFINITE_LOOPS && parent_) {
        Log().warn("endless loops refused for a tween inside a sequence: the sequence would never end");
        return *this;
    }
    loops_ = loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOwner(GameObject& owner) {
    hasOwner_ = true;
    owner_ = &owner;
    return *this;
}

double Tween::TotalDuration() const {
    const double cycle = Duration();
    // A cycle of no length ends with the delay, even with endless loops.
    if (cycle <= 0.0) {
        return delay_;
    }
    if (loops_ == INFINITE_LOOPS) {
        return std::numeric_limits<double>::infinity();
    }
    return delay_ + cycle * loops_;
}

const Tween& Tween::Root() const {
    const Tween* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

bool Tween::Dead() const {
    for (const Tween* t = this; t; t = t->parent_) {
        // hasOwner_ tells a tween that never had an owner from one whose owner is gone; owner_ is
        // null in both cases.
        if (t->killed_ || (t->hasOwner_ && (!t->owner_ || t->owner_->IsDoomed()))) {
            return true;
        }
    }
    return false;
}

bool Tween::IsActive() const {
    // Completion is recorded on the outermost tween only, so a nested one asks its root.
    return !Dead() && !Root().complete_;
}

float Tween::Eased(double cycleTime) const {
    const double cycle = Duration();
    return EaseValue(ease_, cycle > 0.0 ? static_cast<float>(cycleTime / cycle) : 1.0f);
}

double Tween::CycleTimeOf(int loop, double within) const {
    // In a Yoyo tween with 2-second cycles, 0.5 seconds into loop 1 maps to 1.5.
    return loopType_ == LoopType::Yoyo && loop % 2 == 1 ? Duration() - within : within;
}

void Tween::MoveTo(double t) {
    if (Dead()) {
        return;
    }
    const double total = TotalDuration();
    t = std::clamp(t, 0.0, total);
    if (t > total - TIME_EPSILON) {
        t = total;
    }
    // The first move must go on even at time 0, or OnStart would not run.
    if (started_ && t == clock_) {
        return;
    }
    const bool forward = t >= clock_;
    if (t < delay_) {
        // Rewinding into the delay puts back the start of the first cycle.
        if (started_) {
            loop_ = 0;
            Seek(0.0);
        }
        clock_ = t;
        ended_ = false;
        return;
    }
    if (!started_) {
        started_ = true;
        OnStart();
        if (Dead()) {
            return;
        }
    }
    const double cycle = Duration();
    const double local = t - delay_;
    int loop = 0;
    double within = cycle;
    if (cycle > 0.0) {
        // Ten steps of 0.1 add up to just under 1.0; the allowance still counts that as a full
        // 1-second cycle.
        loop = static_cast<int>(std::floor(local / cycle + TIME_EPSILON));
        if (loops_ != INFINITE_LOOPS && loop >= loops_) {
            // At the very end, stay in the last cycle with within at its full length: 6 seconds of
            // three 2-second loops gives loop 2, not 3.
            loop = loops_ - 1;
        } else {
            within = std::max(0.0, local - loop * cycle);
        }
    }
    if (forward) {
        // Every cycle passed on the way ends before the next one begins, so sequences run all their
        // callbacks.
        while (loop_ < loop) {
            Seek(CycleTimeOf(loop_, cycle));
            if (Dead()) {
                return;
            }
            ++loop_;
            // A Yoyo cycle starts where the last one ended, so it needs no jump back.
            if (loopType_ == LoopType::Restart) {
                Seek(0.0);
                if (Dead()) {
                    return;
                }
            }
        }
    } else {
        loop_ = loop;
        ended_ = false;
    }
    Seek(CycleTimeOf(loop_, within));
    clock_ = t;
    if (Dead() || t < total || ended_) {
        return;
    }
    ended_ = true;
    // A nested tween can be rewound and played again by its sequence, so it only sets ended_,
    // which limits OnComplete to once per pass.
    if (!parent_) {
        complete_ = true;
    }
    if (onComplete_) {
        onComplete_();
    }
}

void Tween::Kill(bool complete) {
    if (Dead() || complete_) {
        return;
    }
    if (complete) {
        if (busy_) {
            finishRequested_ = true;
            return;
        }
        FastForward();
    }
    killed_ = true;
}

void Tween::FastForward() {
    busy_ = true;
    // An endless tween has no end to move to, so it goes to the end of its current cycle.
    if (loops_ != INFINITE_LOOPS || Duration() <= 0.0) {
        MoveTo(TotalDuration());
    } else {
        if (!started_) {
            started_ = true;
            OnStart();
        }
        if (!Dead()) {
            Seek(CycleTimeOf(loop_, Duration()));
            complete_ = true;
            if (onComplete_) {
                onComplete_();
            }
        }
    }
    busy_ = false;
}

} // namespace engine
