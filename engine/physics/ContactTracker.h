#pragma once

#include "engine/physics/TriggerContact.h"

#include <span>
#include <vector>

namespace engine {

// Turns each step's set of trigger contacts into entered, staying and left events, sorted by (trigger,
// other). Staying holds every contact of the step, the entering one included. The event arrays stay untouched
// until the next update, so they can be walked while handlers disable bodies; buffers are reused from step to
// step.
class ContactTracker {
public:
    // Takes this step's contacts in any order, duplicates allowed; leaves `current` empty for reuse.
    void Update(std::vector<TriggerContact>& current);
    // Ends the body's contacts silently: no left event next update, an entered event when it touches again.
    void Forget(BodyId body);

    std::span<const TriggerContact> Entered() const { return entered_; }
    std::span<const TriggerContact> Staying() const { return staying_; }
    std::span<const TriggerContact> Left() const { return left_; }

private:
    // The contacts the next update compares against.
    std::vector<TriggerContact> known_;
    std::vector<TriggerContact> entered_;
    std::vector<TriggerContact> staying_;
    std::vector<TriggerContact> left_;
};

} // namespace engine
