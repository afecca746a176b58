#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Placement of a scene object relative to its parent, and the parent-child tree itself (children are
// ordered). World values are computed on first use and kept until this object or a parent moves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { AssignRotation(glm::normalize(q)); }
    Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { AssignRotation(FromEuler(degrees)); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const;
    void SetPosition(const Vec3& worldPosition);
    Quat Rotation() const;
    void SetRotation(const Quat& worldRotation);
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * VEC_FORWARD; }
    Vec3 Right() const { return Rotation() * VEC_RIGHT; }
    Vec3 Up() const { return Rotation() * VEC_UP; }

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vec3& localEulerDegrees) {
        SetLocalRotation(localRotation_ * FromEuler(localEulerDegrees));
    }
    void LookAt(const Vec3& worldTarget, const Vec3& up = VEC_UP);

    Transform* Parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays, else keeps the local values under the new parent.
    // A parent inside this object's own subtree is refused (it would make a cycle).
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }
    // Finds a descendant by a relative path of names ("Panel/Button"); null when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Grows whenever the world placement may have changed (this object's local values or a parent's, or the
    // parent itself), so a system that mirrors the placement can skip objects that did not move.
    uint64_t ChangeCount() const { return changeCount_; }

private:
    friend class World;
    void DetachFromParent();
    void AttachTo(Transform* parent);
    void AssignRotation(const Quat& q);
    // The local values or the parent changed: the cached world values of this subtree are stale.
    void Changed();
    const Mat4& WorldToLocal() const;

    enum Cached : uint8_t {
        MATRIX = 1,
        INVERSE = 2,
        POSITION = 4,
        ROTATION = 8,
        SCALE = 16,
    };

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t changeCount_ = 0;
    // Which world values below are current. A child's are computed from its parent's, so a parent with none
    // current has children with none current either: invalidation stops there.
    mutable uint8_t cached_ = 0;
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Vec3 position_{0.0f};
    mutable Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 lossyScale_{1.0f};
};

} // namespace engine
