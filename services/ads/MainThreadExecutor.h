#pragma once

#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Hands work from any thread to the game's main thread: actions queued now run at the start of the next frame
// update (before the every-frame calls), in the order they were queued. An action queued while the queue runs
// waits for the frame after.
class MainThreadExecutor : public engine::WorldSystem {
public:
    // A copyable way to queue work that stays safe to use from a worker after the executor has gone: the
    // action is then dropped.
    class Poster {
    public:
        void operator()(std::function<void()> action) const;

    private:
        friend class MainThreadExecutor;
        struct Queue {
            std::mutex mutex;
            std::vector<std::function<void()>> actions;
            bool closed = false;
        };
        std::shared_ptr<Queue> queue_;
    };

    explicit MainThreadExecutor(engine::World& world);
    ~MainThreadExecutor() override;

    void ExecuteInUpdate(std::function<void()> action) { poster_(std::move(action)); }
    Poster GetPoster() const { return poster_; }
    // True on the thread that runs the World.
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    void RunPhase(engine::FramePhase phase) override;

private:
    Poster poster_;
    std::thread::id mainThread_;
};
