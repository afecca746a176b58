#pragma once

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <optional>
#include <span>
#include <vector>

namespace engine {

class CharacterMover;
class Collider;
class Component;
class Rigidbody;

// The scene's physics: keeps a body for every active collider, steps them in the frame's physics phases and
// delivers trigger moments after each step, left first (so walking from one volume into the next reads as
// leaving, then entering), then entered, then staying (every step of a contact, its first included), each in
// (trigger, other) body order. A contact's moments go to the components of each collider's object and of the
// object of the Rigidbody or CharacterMover it belongs to, on both sides of the contact.
class PhysicsSystem : public WorldSystem {
public:
    // Takes the layer table and gravity from the physics settings (PhysicsSettings.h).
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    void RunPhase(FramePhase phase) override;

    // Queries see objects where they were at the last physics step or at the first query of the frame,
    // whichever came later; SyncTransforms brings every body to its object now.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = PhysicsWorld::MAX_RAY_DISTANCE,
                                      LayerMask mask = ALL_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Fills `results` in body order without allocating once warmed up; returns how many it wrote.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                         LayerMask mask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
    void SyncTransforms();

    void SetLayerCollisions(const LayerCollisionTable& table) { bodies_.SetLayerCollisions(table); }
    const LayerCollisionTable& LayerCollisions() const { return bodies_.LayerCollisions(); }
    void SetGravity(const glm::vec3& gravity) { bodies_.SetGravity(gravity); }
    const PhysicsWorld& Bodies() const { return bodies_; }

private:
    friend class CharacterMover;
    friend class Collider;
    friend class Rigidbody;

    using Moment = void (*)(Component&, Collider&);

    struct Entry {
        Collider* collider = nullptr;
        BodyId body;
        bool active = false;
        Shape shape;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // From the object's origin to the body's centre, in world space.
        glm::vec3 offset{0.0f};
        // Set while the body is the one its dynamic rigid body sweeps.
        Rigidbody* swept = nullptr;
    };

    void Activate(Collider& collider);
    void Deactivate(Collider& collider);
    void Remove(Collider& collider);
    void Activate(Rigidbody& rigidbody);
    void Deactivate(Rigidbody& rigidbody);
    MoveResult Move(CharacterMover& mover, const glm::vec3& displacement);

    void Sync(Entry& entry);
    void SyncAll();
    void SyncIfStale();
    void Integrate();
    void Deliver(std::span<const TriggerContact> contacts, Moment moment);
    bool Notify(GameObject& target, const TriggerContact& contact, bool triggerSide, Moment moment);
    Collider* ColliderOf(BodyId body) const;

    World& world_;
    PhysicsWorld bodies_;
    std::vector<Entry> entries_;
    std::vector<size_t> freeEntries_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<BodyId> overlapScratch_;
    int64_t syncedFrame_ = -1;
    int64_t syncedStep_ = -1;
};

} // namespace engine
