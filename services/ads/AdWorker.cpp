/*
 * Runs scheduled jobs one at a time on a single thread, against a clock that moves only through
 * AdvanceTo. Schedule and AdvanceTo change the shared state under the mutex and wake Run, which
 * takes the earliest due job.
 */
#include "services/ads/AdWorker.h"

#include "engine/core/Log.h"

#include <exception>

AdWorker::AdWorker() : thread_([this] { Run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(mutex_);
        // Jobs still waiting are dropped; one already running is finished before join returns.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AdWorker::Schedule(double dueRealTime, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace(dueRealTime, std::move(job));
    }
    wake_.notify_all();
}

void AdWorker::AdvanceTo(double realTime) {
    {
        std::lock_guard lock(mutex_);
        if (realTime <= now_) {
            return;
        }
        now_ = realTime;
        // The worker sleeps until a job is due; waking it every frame for nothing costs a system call.
        if (jobs_.empty() || jobs_.begin()->first > now_) {
            return;
        }
    }
    wake_.notify_all();
}

void AdWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!jobs_.empty() && jobs_.begin()->first <= now_); });
        if (stopping_) {
            return;
        }
        auto job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        // The job runs without the lock, so it can call Schedule itself without deadlocking.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log().error("ad network job failed: {}", e.what());
        }
        lock.lock();
    }
}
