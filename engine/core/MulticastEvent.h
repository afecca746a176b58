#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Names one subscription; NO_LISTENER names none.
using ListenerId = uint64_t;
inline constexpr ListenerId NO_LISTENER = 0;

template <class Signature> class MulticastEvent;

// Listeners called once each, in the order they subscribed: the code listeners of widgets and the game's
// event hub alike. A raise calls the listeners that were subscribed when it began, so a listener added during
// a raise hears the next one, and a listener removed during a raise still runs in that raise and never after.
// Raising belongs to the main thread; subscribing and unsubscribing may come from any thread, since the lock
// guards only the swap of the list, never a call.
template <class... Args> class MulticastEvent<void(Args...)> {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = engine::ListenerId;
    static constexpr ListenerId NO_LISTENER = engine::NO_LISTENER;

    MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // The id unsubscribes it again. An empty listener is refused (it could only fail when raised).
    ListenerId Subscribe(Listener listener) { return Add(std::move(listener), false); }

    // For the owner of the state an event reports (the registry's open flag): called before every listener
    // that came through Subscribe, whenever that subscribed, so all of them see the state already changed.
    // Such listeners run among themselves in the order they subscribed.
    ListenerId SubscribeFirst(Listener listener) { return Add(std::move(listener), true); }

    // False for ids that are not subscribed (already removed, never subscribed, NO_LISTENER).
    bool Unsubscribe(ListenerId id) {
        std::lock_guard lock(mutex_);
        const auto found =
            std::find_if(listeners_->begin(), listeners_->end(), [id](const Entry& e) { return e.id == id; });
        if (id == NO_LISTENER || found == listeners_->end()) {
            return false;
        }
        const auto at = found - listeners_->begin();
        List& list = Writable();
        list.erase(list.begin() + at);
        return true;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        listeners_ = std::make_shared<List>();
    }

    void Raise(Args... args) const {
        // Held here: a listener that changes the list must not free the one being walked.
        const std::shared_ptr<const List> snapshot = Snapshot();
        for (const Entry& entry : *snapshot) {
            entry.listener(args...);
        }
    }

    size_t ListenerCount() const { return Snapshot()->size(); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool first = false;
    };
    using List = std::vector<Entry>;

    ListenerId Add(Listener listener, bool first) {
        if (!listener) {
            Log().error("an empty listener was not subscribed");
            return NO_LISTENER;
        }
        std::lock_guard lock(mutex_);
        const ListenerId id = nextId_++;
        List& list = Writable();
        const auto at = first
                            ? std::find_if(list.begin(), list.end(), [](const Entry& e) { return !e.first; })
                            : list.end();
        list.insert(at, Entry{id, std::move(listener), first});
        return id;
    }

    // The list to change, under the lock: a raise walking the current one keeps it unchanged and the change
    // goes to a copy; with no raise holding it (snapshots are taken only under the lock, so none can start),
    // it is changed in place, and clearing a scene of many subscribers stays linear.
    List& Writable() {
        if (listeners_.use_count() > 1) {
            listeners_ = std::make_shared<List>(*listeners_);
        } else {
            // Pairs with the release of the last snapshot dropped on another thread.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *listeners_;
    }

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return listeners_;
    }

    mutable std::mutex mutex_;
    // Changed in place only while no raise holds it (Writable).
    std::shared_ptr<List> listeners_ = std::make_shared<List>();
    ListenerId nextId_ = 1;
};

} // namespace engine
