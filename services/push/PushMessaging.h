#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Stand-in for the push-messaging client. Its dependency check runs on a worker thread and continues there;
// the registration token is made up locally when the first token handler is added; messages arrive when a
// script or a test injects one. Token and message handlers are called on a worker thread, so they may only
// do thread-safe work (logging).
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

struct TokenReceivedEventArgs {
    std::string Token;
};
struct MessageReceivedEventArgs {
    std::string From;
    std::map<std::string, std::string> Data;
};

// The client's default application instance: what the handlers are registered on.
class PushApp {
public:
    const std::string& Name() const { return name_; }

private:
    friend class PushMessaging;
    std::string name_ = "[DEFAULT]";
};

class PushMessaging {
public:
    using TokenHandler = std::function<void(const PushApp& sender, const TokenReceivedEventArgs& token)>;
    using MessageHandler =
        std::function<void(const PushApp& sender, const MessageReceivedEventArgs& message)>;

    static PushMessaging& Instance();
    ~PushMessaging();

    // What the next dependency checks report (Available unless a test or tool says otherwise).
    void SetDependencyStatus(DependencyStatus status);
    // Checks on a worker thread and calls the continuation there.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    const PushApp& DefaultInstance() const { return app_; }

    void AddTokenReceived(TokenHandler handler);
    void AddMessageReceived(MessageHandler handler);
    // Delivers a message as if it came from the service, on a worker thread.
    void InjectMessage(MessageReceivedEventArgs message);
    // The locally made token, empty until a token handler was added.
    std::string Token() const;
    // Waits for every worker started so far (tests, and the end of the run).
    void Drain();
    // Drops the handlers and the token (tests).
    void Reset();

private:
    PushMessaging() = default;
    void RunOnWorker(std::function<void()> job);

    PushApp app_;
    mutable std::mutex mutex_;
    DependencyStatus status_ = DependencyStatus::Available;
    std::vector<MessageHandler> messageHandlers_;
    std::string token_;
    std::vector<std::thread> workers_;
};
