/*
 * Checks how a MulticastEvent keeps and calls its listeners, and that the raising functions of
 * DelegatesManager reach the right events. Subscribe hands back an id, Raise calls the listeners
 * in the order they joined, and Unsubscribe takes the id, so the tests hold on to ids for later
 * removal. The list may change while a raise is running or from several threads, and the tests
 * settle what must happen then. The MulticastEvent tests work on a local event, whereas the last
 * test uses the shared events of DelegatesManager and has to take its listeners off again.
 */
#include "game/core/DelegatesManager.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(MulticastEventTest, RaisingWithNoListenerDoesNothing) {
    MulticastEvent<void(bool)> event;
    event.Raise(true);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(MulticastEventTest, ListenersRunInSubscriptionOrderWithTheArgument) {
    MulticastEvent<void(bool)> event;
    std::vector<std::string> calls;
    const auto a = event.Subscribe([&](bool v) { calls.push_back(std::string("a") + (v ? "1" : "0")); });
    const auto b = event.Subscribe([&](bool v) { calls.push_back(std::string("b") + (v ? "1" : "0")); });
    const auto c = event.Subscribe([&](bool v) { calls.push_back(std::string("c") + (v ? "1" : "0")); });
    event.Raise(true);
    // Taking out the middle listener shows that the order of the others survives a removal: the
    // second raise adds a0 and c0, with nothing in between.
    event.Unsubscribe(b);
    event.Raise(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a0", "c0"}));
    event.Unsubscribe(a);
    event.Unsubscribe(c);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(MulticastEventTest, ListenerJoiningDuringARaiseIsCalledFromTheNextRaise) {
    MulticastEvent<void()> event;
    std::vector<std::string> calls;
    // Zero stands for "not joined yet". Without that guard the first listener would add one more
    // late listener on every raise.
    MulticastEvent<void()>::ListenerId late = 0;
    const auto first = event.Subscribe([&] {
        calls.push_back("first");
        if (late == 0) {
            // Joins while Raise is still walking its listeners. The running raise must keep to the
            // list it started with, so the first raise records only "first".
            late = event.Subscribe([&] { calls.push_back("late"); });
        }
    });
    event.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
    event.Unsubscribe(first);
    event.Unsubscribe(late);
}

TEST(MulticastEventTest, ListenerLeavingDuringARaiseIsStillCalledInThatRaiseOnly) {
    MulticastEvent<void()> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener because that lambda captures it by reference; the real
    // id is filled in afterwards, before anything is raised.
    MulticastEvent<void()>::ListenerId second = 0;
    const auto first = event.Subscribe([&] {
        calls.push_back("first");
        // In the first raise this removes a listener whose turn has not come, yet it still runs
        // once. In the second raise the id is already gone and the call changes nothing.
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
    event.Unsubscribe(first);
}

TEST(MulticastEventTest, UnknownIdsAndEmptyListenersChangeNothing) {
    MulticastEvent<void()> event;
    int calls = 0;
    const auto id = event.Subscribe([&] { ++calls; });
    event.Unsubscribe(id + 1000);
    event.Unsubscribe(MulticastEvent<void()>::NO_LISTENER);
    // Calling an empty std::function throws, so it must not enter the list; the raise below would
    // hit it.
    EXPECT_EQ(event.Subscribe(nullptr), MulticastEvent<void()>::NO_LISTENER);
    event.Raise();
    EXPECT_EQ(calls, 1);
    event.Unsubscribe(id);
    event.Unsubscribe(id);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

// Replacing the list with a plain store would lose some of these updates.
TEST(MulticastEventTest, ConcurrentSubscriptionsAreNeverLost) {
    MulticastEvent<void()> event;
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 300;
    // Sized up front with one inner vector per thread, so no two threads touch the same vector and
    // the ids need no lock. Only the event itself is contended.
    std::vector<std::vector<MulticastEvent<void()>::ListenerId>> ids(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The thread number is captured by value because the loop variable moves on while the
        // thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                ids[static_cast<size_t>(t)].push_back(event.Subscribe([] {}));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(event.ListenerCount(), static_cast<size_t>(THREADS * PER_THREAD));
    // The joined thread objects have to go before the second round, since joining one of them
    // again would throw.
    threads.clear();
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (const auto id : ids[static_cast<size_t>(t)]) {
                event.Unsubscribe(id);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(DelegatesManagerTest, EachRaiseReachesOnlyItsOwnEvent) {
    std::vector<std::string> calls;
    // Builds a listener that takes any number of bools, so one helper fits events with and without
    // an argument. The name is copied into the listener because the parameter is gone once record
    // returns.
    auto record = [&](std::string name) {
        return [&calls, name](auto... args) {
            // Starts from a fresh copy on each call, so that text appended for one raise does not
            // carry over. A raise with true turns "purchased" into "purchased true", and one
            // without an argument leaves the name bare.
            std::string entry = name;
            ((entry += args ? " true" : " false"), ...);
            calls.push_back(entry);
        };
    };
    const auto ids = std::make_tuple(DelegatesManager::onChangedShowroomName.Subscribe(record("name")),
                                     DelegatesManager::onPurchasedShowroom.Subscribe(record("purchased")),
                                     DelegatesManager::onShowroomSideUpgrade.Subscribe(record("side")),
                                     DelegatesManager::onShowroomUpperUpgrade.Subscribe(record("upper")),
                                     DelegatesManager::onTryPlacingCarBase.Subscribe(record("placing")),
                                     DelegatesManager::isShowroomOpen.Subscribe(record("open")),
                                     DelegatesManager::adjustVolume.Subscribe(record("volume")),
                                     DelegatesManager::onCashZero.Subscribe(record("cash")));
    DelegatesManager::ShowroomNameChanged();
    DelegatesManager::ShowroomPurchased(true);
    DelegatesManager::ShowroomSideUpgrade(false);
    DelegatesManager::ShowroomUpperUpgrade(true);
    DelegatesManager::TryPlacingCarBase(false);
    DelegatesManager::ShowroomOpen(true);
    DelegatesManager::OnAdjustVolume();
    DelegatesManager::OnCashBecamesZero();
    EXPECT_EQ(calls, (std::vector<std::string>{"name", "purchased true", "side false", "upper true",
                                               "placing false", "open true", "volume", "cash"}));
    // The listeners refer to the local calls vector. Left subscribed, they would write into a dead
    // object when a later test raises the same event.
    DelegatesManager::onChangedShowroomName.Unsubscribe(std::get<0>(ids));
    DelegatesManager::onPurchasedShowroom.Unsubscribe(std::get<1>(ids));
    DelegatesManager::onShowroomSideUpgrade.Unsubscribe(std::get<2>(ids));
    DelegatesManager::onShowroomUpperUpgrade.Unsubscribe(std::get<3>(ids));
    DelegatesManager::onTryPlacingCarBase.Unsubscribe(std::get<4>(ids));
    DelegatesManager::isShowroomOpen.Unsubscribe(std::get<5>(ids));
    DelegatesManager::adjustVolume.Unsubscribe(std::get<6>(ids));
    DelegatesManager::onCashZero.Unsubscribe(std::get<7>(ids));
}

} // namespace
