#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The components of one kind that are active and enabled, in the order they became so. Components add
// themselves on activation and leave on deactivation, so nobody has to walk the scene to find them.
template <class T> class ActiveSet {
public:
    void Add(T& item) { items_.push_back(&item); }
    void Remove(T& item) { items_.erase(std::remove(items_.begin(), items_.end(), &item), items_.end()); }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

} // namespace engine
