/*
 * Checks in which order a multicast event calls its listeners and how they leave it. Listeners
 * write into a shared vector as they are called, so comparing that vector with the expected one
 * proves both the order and that nobody was called twice or left out. One test runs a table of
 * subscription orders, the other follows ids through subscribing, raising and unsubscribing.
 */
#include "engine/core/MulticastEvent.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// The subscription order, the order of the calls, and which listeners came through SubscribeFirst.
struct FirstCase {
    const char* name;
    std::vector<std::string> subscribed;
    std::vector<std::string> called;
};

TEST(MulticastEventOrderTest, ListenersSubscribedFirstRunAheadOfTheOthersInTheirOwnOrder) {
    // SubscribeFirst puts a listener behind earlier first ones, not at the very front: a, B, c, D
    // runs as B, D, a, c and not D, B, a, c.
    const FirstCase cases[] = {
        {"first after the others", {"a", "B", "c"}, {"B", "a", "c"}},
        {"several first", {"a", "B", "c", "D"}, {"B", "D", "a", "c"}},
        {"none first", {"a", "c"}, {"a", "c"}},
        {"only first", {"B", "D"}, {"B", "D"}},
    };
    for (const FirstCase& c : cases) {
        SCOPED_TRACE(c.name);
        MulticastEvent<void()> event;
        std::vector<std::string> called;
        for (const std::string& name : c.subscribed) {
            auto listener = [&called, name] { called.push_back(name); };
            // Capitals come first.
            if (std::isupper(static_cast<unsigned char>(name[0]))) {
                event.SubscribeFirst(listener);
            } else {
                event.Subscribe(listener);
            }
        }
        event.Raise();
        EXPECT_EQ(called, c.called);
    }
}

TEST(MulticastEventOrderTest, AListenerSubscribedFirstLeavesByItsIdLikeAnyOther) {
    MulticastEvent<void(int)> event;
    std::vector<int> seen;
    const ListenerId late = event.Subscribe([&](int v) { seen.push_back(v); });
    // The sign tells the two listeners apart in the record: Raise(1) adds -1 and then 1, and once
    // this one has left, Raise(2) adds just 2.
    const ListenerId first = event.SubscribeFirst([&](int v) { seen.push_back(-v); });
    event.Raise(1);
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(first));
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{-1, 1, 2}));
    // A null listener gets no id and isn't stored, which the count of 0 at the end confirms.
    EXPECT_EQ(event.SubscribeFirst(nullptr), NO_LISTENER);
    EXPECT_TRUE(event.Unsubscribe(late));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

} // namespace
} // namespace engine
