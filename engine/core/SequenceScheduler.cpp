#include "engine/core/SequenceScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Times are sums of frame steps; allow for their rounding so a 60 s wait of 0.02 s frames ends on frame 3000.
constexpr double TIME_EPSILON = 1e-7;
} // namespace

SequenceScheduler::~SequenceScheduler() {
    for (auto& s : sequences_) {
        // Owners are gone by now; only the frames are left to free.
        s->owner = nullptr;
        Finish(*s);
    }
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    auto state = std::make_shared<SequenceState>();
    state->coroutine = sequence.Release();
    state->owner = &owner;
    if (!state->coroutine) {
        return {};
    }
    state->coroutine.promise().world = &world_;
    ++owner.sequenceCount_;
    sequences_.push_back(state);
    Resume(*state);
    return SequenceHandle(state);
}

void SequenceScheduler::Stop(const SequenceHandle& handle) {
    if (auto s = handle.State().lock()) {
        if (s->running) {
            // Stopping itself from inside: the frame is torn down when it next suspends.
            MarkFinished(*s);
        } else {
            Finish(*s);
        }
    }
}

void SequenceScheduler::StopAllOf(const Component& owner) {
    if (owner.sequenceCount_ == 0) {
        return;
    }
    for (auto& s : sequences_) {
        if (s->owner == &owner && !s->finished) {
            Stop(SequenceHandle(s));
        }
    }
}

bool SequenceScheduler::IsReady(const SequenceState& state) const {
    const SequenceWait& w = state.coroutine.promise().wait;
    const Time& t = world_.GetTime();
    switch (w.kind) {
    case SequenceWait::Kind::NextFrame:
        return true;
    case SequenceWait::Kind::GameTime:
        return t.time + TIME_EPSILON >= w.until;
    case SequenceWait::Kind::RealTime:
        return t.realtimeSinceStartup + TIME_EPSILON >= w.until;
    case SequenceWait::Kind::Condition:
        return !w.condition || w.condition();
    }
    return true;
}

void SequenceScheduler::Resume(SequenceState& state) {
    state.running = true;
    state.coroutine.resume();
    state.running = false;
    if (state.coroutine.done()) {
        MarkFinished(state);
    }
    if (state.finished) {
        Finish(state);
    }
}

void SequenceScheduler::MarkFinished(SequenceState& state) {
    if (!state.finished) {
        state.finished = true;
        if (state.owner) {
            --state.owner->sequenceCount_;
        }
    }
}

void SequenceScheduler::Finish(SequenceState& state) {
    MarkFinished(state);
    if (state.coroutine) {
        state.coroutine.destroy();
        state.coroutine = {};
    }
}

void SequenceScheduler::ResumeReady() {
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list holds the state until Compact, also when a resumed sequence starts others and it grows.
        SequenceState& state = *sequences_[i];
        if (!state.finished && IsReady(state)) {
            Resume(state);
        }
    }
    Compact();
}

void SequenceScheduler::Compact() {
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const std::shared_ptr<SequenceState>& s) { return s->finished; }),
                     sequences_.end());
}

size_t SequenceScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [](const std::shared_ptr<SequenceState>& s) { return !s->finished; }));
}

} // namespace engine
