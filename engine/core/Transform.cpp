/*
 * Keeps an object's local position, rotation and scale, and derives the world values from them and
 * the parent chain on demand. Getters fill the cached values and set their bits in cached_, asking
 * the parent where there is one; setters convert to the parent's space, store the local value and
 * call Changed, which drops what was cached in the subtree. SetParent moves an object within the
 * tree, keeps the World's list of roots in step and has it sync the components when the move
 * changes whether the object is active.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::Changed() {
    // Counted before the early return: two moves with no read between them count as two here,
    // while children emptied by the first move count only one.
    ++changeCount_;
    if (cached_ == 0) {
        // Nothing below was computed since the last change either.
        return;
    }
    cached_ = 0;
    for (Transform* child : children_) {
        child->Changed();
    }
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (p != localPosition_) {
        localPosition_ = p;
        Changed();
    }
}

void Transform::AssignRotation(const Quat& q) {
    if (q != localRotation_) {
        localRotation_ = q;
        Changed();
    }
}

void Transform::SetLocalScale(const Vec3& s) {
    if (s != localScale_) {
        localScale_ = s;
        Changed();
    }
}

Mat4 Transform::LocalToWorld() const {
    if (!(cached_ & MATRIX)) {
        // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation
        // and position (5, 0, 0), the local point (1, 0, 0) ends at (7, 0, 0) in the parent's
        // space.
        const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                           glm::scale(Mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        cached_ |= MATRIX;
    }
    return localToWorld_;
}

const Mat4& Transform::WorldToLocal() const {
    if (!(cached_ & INVERSE)) {
        worldToLocal_ = glm::inverse(LocalToWorld());
        cached_ |= INVERSE;
    }
    return worldToLocal_;
}

Vec3 Transform::Position() const {
    if (!(cached_ & POSITION)) {
        // The parent's matrix places this origin, so the object's own rotation and scale play no
        // part and its own matrix need not be built.
        position_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        cached_ |= POSITION;
    }
    return position_;
}

void Transform::SetPosition(const Vec3& worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

Quat Transform::Rotation() const {
    if (!(cached_ & ROTATION)) {
        rotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
        cached_ |= ROTATION;
    }
    return rotation_;
}

void Transform::SetRotation(const Quat& worldRotation) {
    // The inverse cancels the parent's share: under a parent turned 90 degrees about Y, a world
    // turn of 120 degrees about Y is stored as 30.
    AssignRotation(
        glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    if (!(cached_ & SCALE)) {
        // A product per axis that ignores rotation: local (3, 1, 1) under a parent of (2, 1, 1)
        // gives (6, 1, 1).
        lossyScale_ = parent_ ? parent_->LossyScale() * localScale_ : localScale_;
        cached_ |= SCALE;
    }
    return lossyScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    const Vec3 d = worldTarget - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (glm::dot(d, d) > 1e-12f) {
        SetRotation(LookRotation(d, up));
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this object itself, so an object counts as its own child, and SetParent
    // thereby also refuses to make an object its own parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return true;
    }
    if (parent && parent->IsChildOf(*this)) {
        return false;
    }
    // Taken before the tree changes, since these getters go through the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = owner_.ActiveInScene();

    const bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    if (!parent) {
        // With no new parent there must have been an old one, or the equality test above would
        // have returned; the object is therefore not yet among the roots and is added just once.
        owner_.GetWorld().AddRoot(owner_);
    } else {
        if (wasRoot) {
            owner_.GetWorld().RemoveRoot(owner_);
        }
        AttachTo(parent);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        Vec3 scale = localScale_;
        for (int i = 0; i < 3; ++i) {
            // Dividing undoes the parent's scale: world 2 under a parent of 4 gives local 0.5. An
            // axis on which the parent is scaled to almost nothing takes the world value
            // unchanged, which avoids dividing by zero.
            scale[i] = std::abs(parentScale[i]) < 1e-6f ? worldScale[i] : worldScale[i] / parentScale[i];
        }
        SetLocalScale(scale);
    }
    if (wasActive != owner_.ActiveInScene()) {
        owner_.GetWorld().SyncLifecycle(owner_);
    }
    return true;
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
        ++owner_.GetWorld().hierarchyChanges_;
        Changed();
    }
}

void Transform::AttachTo(Transform* parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    ++owner_.GetWorld().hierarchyChanges_;
    Changed();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : owner_.GetWorld().RootTransforms();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.GetWorld().SetRootIndex(owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts the other siblings only. Moving A of [A, B,
    // C] to 2 inserts it at the end of [B, C]; a larger index ends there too, and a negative one
    // goes to the front.
    const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child of that name is taken for good: if it lacks the rest of the path, a
        // later sibling of the same name is not tried.
        for (const Transform* child : current->children_) {
            if (child->owner_.Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
