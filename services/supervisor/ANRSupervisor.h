#pragma once

#include <atomic>

// Stand-in for the phone's watchdog that reports an application not responding while a full-screen ad holds
// the screen. Here it only records that it was started and stopped (and logs it), which is all the game can
// tell of it.
class ANRSupervisor {
public:
    ANRSupervisor() = delete;

    static void start();
    static void stop();

    static bool IsRunning() { return running_; }
    static int Starts() { return starts_; }
    static int Stops() { return stops_; }
    static void ResetCounts();

private:
    static inline std::atomic<bool> running_{false};
    static inline std::atomic<int> starts_{0};
    static inline std::atomic<int> stops_{0};
};
