#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// The ad network's own thread: jobs run on it once the game's real time reaches their due time. The game
// tells it the time each frame, so a latency means the same in a window (wall time) and in a headless run
// (the run's own real time), and jobs never run ahead of the game.
class AdWorker {
public:
    AdWorker();
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Jobs due at the same time run in the order they were scheduled.
    void Schedule(double dueRealTime, std::function<void()> job);
    // Called from the main thread once per frame with the World's real time since start-up.
    void AdvanceTo(double realTime);
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<double, std::function<void()>> jobs_;
    double now_ = 0.0;
    bool stopping_ = false;
    std::thread thread_;
};
