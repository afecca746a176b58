#pragma once

#include "engine/core/Log.h"

#include <algorithm>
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
        auto next = std::make_shared<List>(*listeners_);
        next->erase(next->begin() + (found - listeners_->begin()));
        listeners_ = std::move(next);
        return true;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        listeners_ = std::make_shared<const List>();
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
        auto next = std::make_shared<List>(*listeners_);
        const auto at =
            first ? std::find_if(next->begin(), next->end(), [](const Entry& e) { return !e.first; })
                  : next->end();
        next->insert(at, Entry{id, std::move(listener), first});
        listeners_ = std::move(next);
        return id;
    }

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return listeners_;
    }

    mutable std::mutex mutex_;
    // Never changed in place: a raise keeps walking the list it started with while a change swaps in a new
    // one.
    std::shared_ptr<const List> listeners_ = std::make_shared<const List>();
    ListenerId nextId_ = 1;
};

} // namespace engine
