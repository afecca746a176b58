/*
 * Feeds hand-made lists of trigger contacts to the tracker, one list per step, and checks which
 * contacts it reports as entered, staying and left. The tracker compares each list with what it
 * held from the step before, so a test's meaning lies in the order of its steps.
 */
#include "engine/physics/ContactTracker.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Both ids carry 1 as their second value, so an id built elsewhere has to use it too to mean the
// same body.
TriggerContact Contact(uint32_t trigger, uint32_t other) {
    return {BodyId{trigger, 1}, BodyId{other, 1}, 0, 0};
}

// Copies the span into a vector, which can be compared with an expected list.
std::vector<TriggerContact> Of(std::span<const TriggerContact> events) {
    return {events.begin(), events.end()};
}

class ContactTrackerTest : public ::testing::Test {
protected:
    void Step(std::vector<TriggerContact> contacts) { tracker.Update(contacts); }
    ContactTracker tracker;
};

TEST_F(ContactTrackerTest, ContactLifetimeGivesOneEnteredEveryStepStayingAndOneLeft) {
    int entered = 0, staying = 0, left = 0;
    for (int step = 0; step < 10; ++step) {
        // The contact is there in steps 2 to 6: it enters at 2, stays for five steps counting the
        // first, and leaves at 7.
        Step(step >= 2 && step < 7 ? std::vector{Contact(1, 2)} : std::vector<TriggerContact>{});
        entered += static_cast<int>(tracker.Entered().size());
        staying += static_cast<int>(tracker.Staying().size());
        left += static_cast<int>(tracker.Left().size());
        if (step == 2) {
            EXPECT_EQ(Of(tracker.Entered()), std::vector{Contact(1, 2)});
        }
        if (step == 7) {
            EXPECT_EQ(Of(tracker.Left()), std::vector{Contact(1, 2)});
        }
    }
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(staying, 5);
    EXPECT_EQ(left, 1);
}

TEST_F(ContactTrackerTest, EventsAreSortedAndDeduplicatedWhateverTheInputOrder) {
    Step({Contact(5, 1), Contact(2, 9), Contact(2, 3), Contact(5, 1)});
    // Sorted by trigger, then by the other body; the doubled (5, 1) comes out once.
    EXPECT_EQ(Of(tracker.Entered()), (std::vector{Contact(2, 3), Contact(2, 9), Contact(5, 1)}));
    Step({Contact(2, 9)});
    EXPECT_EQ(Of(tracker.Left()), (std::vector{Contact(2, 3), Contact(5, 1)}));
    EXPECT_EQ(Of(tracker.Staying()), std::vector{Contact(2, 9)});
    EXPECT_TRUE(tracker.Entered().empty());
}

TEST_F(ContactTrackerTest, ForgettingEndsContactsSilentlyAndTheyEnterAgain) {
    Step({Contact(1, 2), Contact(1, 3), Contact(4, 2)});
    tracker.Forget(BodyId{2, 1});
    // This step's events stay as they were, for whoever is still walking them.
    EXPECT_EQ(tracker.Entered().size(), 3u);

    Step({Contact(1, 3)});
    // Forgetting body 2 dropped (1, 2) and (4, 2), so their absence here is no leaving, and (1, 2)
    // counts as new in the next step.
    EXPECT_TRUE(tracker.Left().empty());
    Step({Contact(1, 2), Contact(1, 3)});
    EXPECT_EQ(Of(tracker.Entered()), std::vector{Contact(1, 2)});
}

} // namespace
} // namespace engine
