/*
 * Collects actions in a mutex-guarded queue and runs them during the Input phase. Posters share
 * ownership of the queue, so it can outlive the executor; the destructor closes it, and later
 * posts are dropped.
 */
#include "services/ads/MainThreadExecutor.h"

#include "engine/core/Log.h"

#include <exception>

void MainThreadExecutor::Poster::operator()(std::function<void()> action) const {
    if (!queue_ || !action) {
        return;
    }
    std::lock_guard lock(queue_->mutex);
    if (!queue_->closed) {
        queue_->actions.push_back(std::move(action));
    }
}

MainThreadExecutor::MainThreadExecutor(engine::World& /*world*/) : mainThread_(std::this_thread::get_id()) {
    poster_.queue_ = std::make_shared<Poster::Queue>();
}

MainThreadExecutor::~MainThreadExecutor() {
    std::lock_guard lock(poster_.queue_->mutex);
    poster_.queue_->closed = true;
    poster_.queue_->actions.clear();
}

void MainThreadExecutor::RunPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Input) {
        return;
    }
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(poster_.queue_->mutex);
        // Swapping the list out lets actions run without the lock, so one that posts another does
        // not deadlock and its new action waits for the next Input phase.
        due.swap(poster_.queue_->actions);
    }
    for (auto& action : due) {
        // One failing action must not take the others, or the frame, with it.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log().error("main-thread action failed: {}", e.what());
        }
    }
}
