#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class Signature> class MulticastEvent;

// A list of listeners called in the order they subscribed. The list is an immutable snapshot that subscribe
// and unsubscribe replace with a compare-and-swap, so a raise walks the snapshot it started with: a listener
// added or removed during a raise is affected from the next raise on, and no thread sees a half-made list.
template <class... Args> class MulticastEvent<void(Args...)> {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;
    static constexpr ListenerId NO_LISTENER = 0;

    MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // The id unsubscribes it again. An empty listener is refused (it could only fail when raised).
    ListenerId Subscribe(Listener listener) {
        if (!listener) {
            engine::Log().error("an empty listener was not subscribed");
            return NO_LISTENER;
        }
        const ListenerId id = nextId_.fetch_add(1);
        Replace([&](List& list) { list.push_back({id, listener}); });
        return id;
    }

    // Unknown ids (already removed, or never subscribed) change nothing.
    void Unsubscribe(ListenerId id) {
        if (id == NO_LISTENER) {
            return;
        }
        Replace([id](List& list) {
            list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }),
                       list.end());
        });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = listeners_.load();
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.listener(args...);
        }
    }

    size_t ListenerCount() const {
        const std::shared_ptr<const List> snapshot = listeners_.load();
        return snapshot ? snapshot->size() : 0;
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    using List = std::vector<Entry>;

    template <class Change> void Replace(Change change) {
        std::shared_ptr<const List> expected = listeners_.load();
        std::shared_ptr<const List> desired;
        do {
            auto next = expected ? std::make_shared<List>(*expected) : std::make_shared<List>();
            change(*next);
            desired = std::move(next);
        } while (!listeners_.compare_exchange_weak(expected, desired));
    }

    std::atomic<std::shared_ptr<const List>> listeners_;
    std::atomic<ListenerId> nextId_{1};
};
