#pragma once

#include <memory>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct RefAnchor {
    Object* target = nullptr;
};

// Base of everything a weak handle can point at: scene objects and components.
class Object {
public:
    Object() : anchor_(std::make_shared<RefAnchor>(RefAnchor{this})) {}
    virtual ~Object() { anchor_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<RefAnchor>& Anchor() const { return anchor_; }

private:
    std::shared_ptr<RefAnchor> anchor_;
};

} // namespace engine
