#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

// The components of one kind that are active and enabled, in the order they became so. Components add
// themselves on activation and leave on deactivation, so nobody has to walk the scene to find them (the
// renderer's meshes, lights and labels, the widget system's canvases).
// Leaving takes constant time: the slot is emptied and the list closed up, keeping its order, the next time
// it is read, so clearing a scene of thousands of meshes stays linear.
template <class T> class ActiveSet {
public:
    // An item already in the set stays where it is.
    void Add(T& item) {
        if (slots_.emplace(&item, items_.size()).second) {
            items_.push_back(&item);
        }
    }
    void Remove(T& item) {
        const auto found = slots_.find(&item);
        if (found == slots_.end()) {
            return;
        }
        items_[found->second] = nullptr;
        slots_.erase(found);
        ++holes_;
    }
    const std::vector<T*>& Items() const {
        if (holes_ > 0) {
            CloseHoles();
        }
        return items_;
    }
    size_t Size() const { return slots_.size(); }

private:
    void CloseHoles() const {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (T* item = items_[i]) {
                if (kept != i) {
                    slots_[item] = kept;
                    items_[kept] = item;
                }
                ++kept;
            }
        }
        items_.resize(kept);
        holes_ = 0;
    }

    // Closing up is deferred to the next read, which is why a read may change them.
    mutable std::vector<T*> items_;
    mutable std::unordered_map<T*, size_t> slots_;
    mutable size_t holes_ = 0;
};

} // namespace engine
