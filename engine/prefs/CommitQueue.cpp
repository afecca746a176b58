/*
 * Runs commits one at a time in the order pushed, on a worker thread or, when inline, within Push
 * itself. The first failure is kept, and later commits are dropped until TakeFailure collects it.
 * The mutex guards the queue, the flags and the failure, but is not held while a commit runs.
 */
#include "engine/prefs/CommitQueue.h"

namespace engine {

CommitQueue::CommitQueue(bool runInline) : inline_(runInline) {
    if (!inline_) {
        worker_ = std::thread([this] { Run(); });
    }
}

CommitQueue::~CommitQueue() {
    if (!inline_) {
        {
            const std::lock_guard lock(mutex_);
            // The worker finishes or drops what is still queued before it ends, so the join may
            // wait for commits.
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
}

void CommitQueue::RunOne(Commit& commit) {
    std::optional<std::string> failed = commit();
    if (failed) {
        const std::lock_guard lock(mutex_);
        if (!failure_) {
            failure_ = std::move(failed);
        }
    }
}

void CommitQueue::Push(Commit commit) {
    if (inline_) {
        bool dropped = false;
        {
            const std::lock_guard lock(mutex_);
            dropped = failure_.has_value();
        }
        if (!dropped) {
            RunOne(commit);
        }
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(commit));
    }
    wake_.notify_one();
}

void CommitQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            // Stopping with nothing left: everything pushed has run.
            return;
        }
        Commit commit = std::move(queue_.front());
        queue_.pop_front();
        if (failure_) {
            if (queue_.empty()) {
                idle_.notify_all();
            }
            continue;
        }
        // The running commit has already left the queue, so this flag is what keeps Drain waiting
        // for it. RunOne locks the mutex itself on failure, hence the unlock.
        busy_ = true;
        lock.unlock();
        RunOne(commit);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

void CommitQueue::Drain() {
    if (inline_) {
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::optional<std::string> CommitQueue::TakeFailure() {
    {
        const std::lock_guard lock(mutex_);
        if (!failure_) {
            return std::nullopt;
        }
    }
    // After a failure the rest of the queue is only dropped, which takes no time.
    Drain();
    // Clearing only after the drain matters: if A failed with B queued behind it, B is dropped and
    // cannot run as if A had succeeded.
    const std::lock_guard lock(mutex_);
    std::optional<std::string> failure = std::move(failure_);
    failure_.reset();
    return failure;
}

} // namespace engine
