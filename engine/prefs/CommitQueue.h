#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Runs commits one after another, in the order they were pushed, on a worker thread of its own (or at once on
// the caller's thread when made inline). A commit returns what went wrong, or nothing. After a failure every
// commit still queued is dropped unrun (each was built on the state the failed one would have left) until the
// failure is taken; so what landed is always a prefix of what was pushed. Dropping the queue runs what is
// queued first.
class CommitQueue {
public:
    using Commit = std::function<std::optional<std::string>()>;

    explicit CommitQueue(bool runInline);
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    void Push(Commit commit);
    // Waits until every commit pushed so far has run or was dropped.
    void Drain();
    // The first failure since the last call; commits pushed afterwards run again. Never waits for a commit
    // still running: a failure not yet known is found by a later call.
    std::optional<std::string> TakeFailure();

private:
    void Run();
    void RunOne(Commit& commit);

    const bool inline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Commit> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread worker_;
};

} // namespace engine
