/*
 * Compares each step's contacts with the previous ones by set differences over sorted lists.
 * Update fills the event lists, and Forget edits only the list the next update compares against.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

namespace engine {

void ContactTracker::Update(std::vector<TriggerContact>& current) {
    // Both set_difference and unique need sorted input. With {A, B} known and {B, C} current, C
    // has entered, A has left, and B and C are staying.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    entered_.clear();
    left_.clear();
    std::set_difference(current.begin(), current.end(), known_.begin(), known_.end(),
                        std::back_inserter(entered_));
    std::set_difference(known_.begin(), known_.end(), current.begin(), current.end(),
                        std::back_inserter(left_));
    // A copy, because Forget prunes known_ while staying_ may still be being walked.
    known_.assign(current.begin(), current.end());
    staying_.swap(current);
    current.clear();
}

void ContactTracker::Forget(BodyId body) {
    std::erase_if(known_, [body](const TriggerContact& c) { return c.trigger == body || c.other == body; });
}

} // namespace engine
