/*
 * Runs every callback on a worker thread of its own and keeps those threads in workers_ until
 * Drain joins them. One mutex guards the status, the token, the message handlers and the worker
 * list. Callers copy what a job needs under the lock and release it before RunOnWorker, which
 * takes the same non-recursive mutex. Jobs run without the lock, so a handler may call back into
 * this class.
 */
#include "services/push/PushMessaging.h"

#include <random>

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "UnavailableOther";
}

PushMessaging& PushMessaging::Instance() {
    static PushMessaging instance;
    return instance;
}

PushMessaging::~PushMessaging() {
    // Destroying a std::thread that is still joinable ends the program, and the jobs use app_, so
    // they must finish first.
    Drain();
}

void PushMessaging::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void PushMessaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        // The status is fixed at the time of the call; a later SetDependencyStatus does not change
        // a check already started.
        status = status_;
    }
    RunOnWorker([continuation = std::move(continuation), status] {
        if (continuation) {
            continuation(status);
        }
    });
}

void PushMessaging::AddTokenReceived(TokenHandler handler) {
    std::string token;
    {
        std::lock_guard lock(mutex_);
        if (token_.empty()) {
            // A registration token only has to be unique to this install; nothing checks it.
            std::random_device device;
            std::mt19937_64 generator(device());
            static const char* const HEX = "0123456789abcdef";
            token_ = "sim-";
            for (int i = 0; i < 32; ++i) {
                // Taking the remainder by 16 picks one digit: 26 gives index 10, which is 'a'. The
                // token ends up 36 characters long.
                token_ += HEX[generator() % 16];
            }
        }
        token = token_;
    }
    // The handler is not stored: it hears the token once, now. It must not be empty, as it is
    // called untested.
    RunOnWorker(
        [this, handler = std::move(handler), token] { handler(app_, TokenReceivedEventArgs{token}); });
}

void PushMessaging::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(mutex_);
    messageHandlers_.push_back(std::move(handler));
}

void PushMessaging::InjectMessage(MessageReceivedEventArgs message) {
    std::vector<MessageHandler> handlers;
    {
        std::lock_guard lock(mutex_);
        // Works on a copy, so a handler may add another while the message is handed round; the new
        // one hears only later messages.
        handlers = messageHandlers_;
    }
    RunOnWorker([this, handlers = std::move(handlers), message = std::move(message)] {
        for (const auto& handler : handlers) {
            handler(app_, message);
        }
    });
}

std::string PushMessaging::Token() const {
    std::lock_guard lock(mutex_);
    return token_;
}

void PushMessaging::Drain() {
    // A worker may start another (the dependency check registers handlers), so keep going until none is left.
    for (;;) {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        if (workers.empty()) {
            return;
        }
        // Joined without the lock, because a worker that is starting another needs the mutex to
        // finish. A handler must not call Drain, or its thread would wait for itself.
        for (auto& worker : workers) {
            worker.join();
        }
    }
}

void PushMessaging::Reset() {
    // Running jobs finish before the state is cleared. The next AddTokenReceived then makes a new
    // token.
    Drain();
    std::lock_guard lock(mutex_);
    messageHandlers_.clear();
    token_.clear();
    status_ = DependencyStatus::Available;
}

void PushMessaging::RunOnWorker(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    workers_.emplace_back(std::move(job));
}
