#pragma once

#include "engine/core/Sequence.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class World;

// Runs the World's timed sequences in the order they were started, once per frame.
class SequenceScheduler {
public:
    explicit SequenceScheduler(World& world) : world_(world) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(const SequenceHandle& handle);
    void StopAllOf(const Component& owner);
    // Resumes every sequence whose wait is over; sequences started during this pass wait for the next one.
    void ResumeReady();
    size_t RunningCount() const;

private:
    bool IsReady(const SequenceState& state) const;
    void Resume(SequenceState& state);
    static void Finish(SequenceState& state);
    // The sequence no longer counts as its owner's.
    static void MarkFinished(SequenceState& state);
    void Compact();

    World& world_;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
};

} // namespace engine
