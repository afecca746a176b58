/*
 * Lays tweens and callbacks out on one timeline and plays them by position. The building methods
 * check their input, then keep items_ and callbacks_ sorted by time and duration_ at the latest
 * end; a refused call warns and changes nothing. Seek moves each child to its own local time,
 * running callbacks forwards but not backwards. Building has to be finished before the clock first
 * moves.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TweenSequence::Accepts(const Tween& tween, const char* operation) const {
    const char* refusal = nullptr;
    // The clock test covers a sequence still in its delay, where started_ is false.
    if (started_ || clock_ > 0.0 || !IsActive()) {
        refusal = "the sequence has already run or is no longer active";
    } else if (tween.parent_) {
        refusal = "the tween is already inside a sequence";
    } else if (tween.started_ || tween.clock_ > 0.0 || !tween.IsActive()) {
        refusal = "the tween has already run or is no longer active";
    } else if (tween.loops_ == INFINITE_LOOPS && tween.Duration() > 0.0) {
        refusal = "the tween loops endlessly, so the sequence would never end";
    }
    // Holding itself, or a sequence it is inside of, would make the timeline a loop.
    for (const Tween* t = this; !refusal && t; t = t->parent_) {
        if (t == &tween) {
            refusal = "a sequence cannot hold itself";
        }
    }
    if (refusal) {
        Log().warn("tween sequence {} refused: {}", operation, refusal);
        return false;
    }
    return true;
}

bool TweenSequence::AcceptsTime(double seconds, const char* operation) const {
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        Log().warn("tween sequence {} refused: time {} must be zero or more seconds", operation, seconds);
        return false;
    }
    if (started_ || clock_ > 0.0) {
        Log().warn("tween sequence {} refused: the sequence has already run", operation);
        return false;
    }
    return true;
}

void TweenSequence::Place(Tween& tween, double at) {
    tween.parent_ = this;
    // upper_bound inserts after equal times, so items that start together play in the order they
    // were added.
    auto later = std::upper_bound(items_.begin(), items_.end(), at,
                                  [](double time, const Item& item) { return time < item.at; });
    items_.insert(later, Item{tween.shared_from_this(), at});
    lastStart_ = at;
    // The length is read here once, so a child's delay and loops must be set before it is added. A
    // 0.5-second tween placed at 1 leaves a duration of 2 unchanged.
    duration_ = std::max(duration_, at + tween.TotalDuration());
}

TweenSequence& TweenSequence::Append(Tween& tween) {
    if (Accepts(tween, "Append")) {
        Place(tween, duration_);
    }
    return *this;
}

TweenSequence& TweenSequence::Join(Tween& tween) {
    if (Accepts(tween, "Join")) {
        Place(tween, lastStart_);
    }
    return *this;
}

TweenSequence& TweenSequence::Insert(double at, Tween& tween) {
    if (AcceptsTime(at, "Insert") && Accepts(tween, "Insert")) {
        Place(tween, at);
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
    if (AcceptsTime(seconds, "AppendInterval")) {
        // lastStart_ stays, so a Join after the gap still lines up with the last tween placed.
        duration_ += seconds;
    }
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(double seconds) {
    if (!AcceptsTime(seconds, "PrependInterval")) {
        return *this;
    }
    // Shifting every entry by the same amount keeps both lists sorted.
    for (Item& item : items_) {
        item.at += seconds;
    }
    for (Callback& c : callbacks_) {
        c.at += seconds;
    }
    lastStart_ += seconds;
    duration_ += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration_, std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(double at, std::function<void()> callback) {
    if (!AcceptsTime(at, "InsertCallback")) {
        return *this;
    }
    auto later = std::upper_bound(callbacks_.begin(), callbacks_.end(), at,
                                  [](double time, const Callback& c) { return time < c.at; });
    callbacks_.insert(later, Callback{std::move(callback), at});
    duration_ = std::max(duration_, at);
    return *this;
}

void TweenSequence::Seek(double cycleTime) {
    if (cycleTime < head_) {
        // Rewinds the latest items first, so where two tweens change the same value, the earlier
        // one has the last word. Tweens not yet started have nothing to undo.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->tween->started_) {
                it->tween->MoveTo(std::max(0.0, cycleTime - it->at));
            }
        }
        head_ = cycleTime;
        // Callbacks at or after the new position become due again; earlier ones stay done.
        nextCallback_ =
            static_cast<size_t>(std::lower_bound(callbacks_.begin(), callbacks_.end(), cycleTime,
                                                 [](const Callback& c, double time) { return c.at < time; }) -
                                callbacks_.begin());
        return;
    }
    head_ = cycleTime;
    for (const Item& item : items_) {
        if (item.at > cycleTime + TIME_EPSILON) {
            break;
        }
        // MoveTo clamps to the child's length, so a child already past its end stays there.
        item.tween->MoveTo(cycleTime - item.at);
        if (Dead()) {
            return;
        }
    }
    // Callbacks run after the tweens have moved, so they see the values at cycleTime. The index
    // advances before each call, so a callback isn't run twice.
    while (nextCallback_ < callbacks_.size() && callbacks_[nextCallback_].at <= cycleTime + TIME_EPSILON) {
        const Callback& c = callbacks_[nextCallback_++];
        if (c.callback) {
            c.callback();
        }
        if (Dead()) {
            return;
        }
    }
}

} // namespace engine
