/*
 * Manages the life of a coroutine frame and turns each co_await into a wait record in the
 * coroutine's promise. The awaitables only note what to wait for; whoever resumes the coroutine
 * has to read that record and decide when.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <exception>

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // A failing sequence ends; the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log().error("timed sequence ended by an exception: {}", e.what());
    } catch (...) {
        Log().error("timed sequence ended by an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    // Moving onto itself would destroy the frame and then keep a handle to it.
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

bool SequenceHandle::Running() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::NextFrame, 0.0, {}};
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    // Stored as an absolute deadline: at time 10.0, waiting 0.5 gives 10.5. The promise needs its
    // world set before the coroutine first runs.
    p.wait = {SequenceWait::Kind::GameTime, p.world->GetTime().time + seconds, {}};
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = {SequenceWait::Kind::RealTime, p.world->GetTime().realtimeSinceStartup + seconds, {}};
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    // The condition is copied, so the same wait can be awaited again.
    h.promise().wait = {SequenceWait::Kind::Condition, 0.0, condition};
}

} // namespace engine
