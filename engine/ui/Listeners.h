#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Code listeners of a widget event. A listener added while the event is being raised hears the next one; a
// listener removed while it is being raised is not called any more, even later in the same round.
template <class... Args> class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    // The id removes the listener again.
    int Add(Callback callback) {
        entries_.emplace_back(nextId_, std::move(callback));
        return nextId_++;
    }
    bool Remove(int id) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e.first == id; });
        if (it == entries_.end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    void Notify(Args... args) const {
        std::vector<int> ids;
        ids.reserve(entries_.size());
        for (const auto& e : entries_) {
            ids.push_back(e.first);
        }
        for (int id : ids) {
            auto it =
                std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e.first == id; });
            if (it != entries_.end()) {
                // A copy: the callback may add or remove listeners and so move the list under us.
                Callback callback = it->second;
                callback(args...);
            }
        }
    }

private:
    std::vector<std::pair<int, Callback>> entries_;
    int nextId_ = 1;
};

} // namespace engine
