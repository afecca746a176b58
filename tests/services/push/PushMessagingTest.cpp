/*
 * Checks that the push service calls its handlers with a configured status, a locally made token
 * and an injected message. Callbacks may run on another thread, so a test calls Drain before it
 * looks at what they stored. The service is a single shared instance and is reset after each test.
 */
#include "services/push/PushMessaging.h"

#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

namespace {

class PushMessagingTest : public ::testing::Test {
protected:
    void TearDown() override { PushMessaging::Instance().Reset(); }
    PushMessaging& Push() { return PushMessaging::Instance(); }
};

TEST_F(PushMessagingTest, TheDependencyCheckContinuesOnAWorkerThreadWithTheConfiguredStatus) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        Push().SetDependencyStatus(status);
        std::optional<DependencyStatus> seen;
        std::thread::id thread;
        Push().CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            seen = s;
            thread = std::this_thread::get_id();
        });
        // The callback writes to locals of this loop pass, so it must have finished before they go
        // out of scope.
        Push().Drain();
        // This also proves that the callback ran; a thread id never assigned would pass the next
        // check too.
        EXPECT_EQ(seen, status);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(PushMessagingTest, ATokenHandlerHearsTheLocallyMadeTokenAndMessageHandlersHearInjectedMessages) {
    std::mutex m;
    std::string token;
    std::string from;
    std::string sender;
    Push().AddTokenReceived([&](const PushApp&, const TokenReceivedEventArgs& t) {
        std::lock_guard lock(m);
        token = t.Token;
    });
    Push().AddMessageReceived([&](const PushApp& app, const MessageReceivedEventArgs& e) {
        std::lock_guard lock(m);
        from = e.From;
        sender = app.Name();
    });
    Push().InjectMessage({"/topics/news", {{"body", "Weekend sale"}}});
    Push().Drain();
    EXPECT_EQ(token, Push().Token());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(token.rfind("sim-", 0), 0u);
    EXPECT_EQ(from, "/topics/news");
    EXPECT_EQ(sender, Push().DefaultInstance().Name());
}

} // namespace
