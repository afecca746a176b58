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
    // The first collider a sphere swept along the path meets (see PhysicsWorld::SphereCast).
    std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance, LayerMask mask = ALL_LAYERS,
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

    static constexpr uint64_t NEVER = ~uint64_t{0};

    // What a collider belongs to, found up its parent chain; kept until a collider, body or mover comes or
    // goes, or an object changes parent.
    struct Carrier {
        uint64_t resolvedAt = NEVER;
        // The Rigidbody or CharacterMover that moves the collider, or null for a static one.
        Component* component = nullptr;
        Rigidbody* rigidbody = nullptr;
        // The collider is the one its rigid body sweeps (the first solid one on the body's object).
        bool sweepable = false;
    };

    struct Entry {
        Collider* collider = nullptr;
        BodyId body;
        bool active = false;
        Carrier carrier;
        Shape shape;
        BodyKind kind = BodyKind::Static;
        bool trigger = false;
        int layer = 0;
        // The body's group: its carrier's address (0 for none), as last handed over.
        uintptr_t group = 0;
        glm::vec3 center{0.0f};
        // The object's ChangeCount when its placement was last handed to the body.
        uint64_t placedAt = NEVER;
        // The object's absolute world scale at placedAt.
        glm::vec3 scale{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // From the object's origin to the body's centre, in world space.
        glm::vec3 offset{0.0f};
        // Set while the body is the one its dynamic rigid body sweeps.
        Rigidbody* swept = nullptr;
    };

    // A dynamic rigid body with nothing solid of its own to sweep flies free; which one it sweeps is kept
    // like a carrier.
    struct Body {
        Rigidbody* rigidbody = nullptr;
        uint64_t resolvedAt = NEVER;
        bool hasSolid = false;
    };

    void Activate(Collider& collider);
    void Deactivate(Collider& collider);
    void Remove(Collider& collider);
    void Activate(Rigidbody& rigidbody);
    void Deactivate(Rigidbody& rigidbody);
    // A CharacterMover came or went: the carriers are found again.
    void CarriersChanged() { ++carrierChanges_; }
    MoveResult Move(CharacterMover& mover, const glm::vec3& displacement);

    uint64_t CarrierVersion() const { return carrierChanges_ + world_.HierarchyChangeCount(); }
    const Carrier& CarrierOf(Entry& entry);
    void Sync(Entry& entry);
    void SyncAll();
    // Only the entries whose objects moved since they were last placed.
    void SyncMoved();
    void SyncIfStale();
    void Integrate();
    void Deliver(std::span<const TriggerContact> contacts, Moment moment);
    bool Notify(GameObject& target, const TriggerContact& contact, bool triggerSide, Moment moment);
    Collider* ColliderOf(BodyId body) const;

    World& world_;
    PhysicsWorld bodies_;
    std::vector<Entry> entries_;
    std::vector<size_t> freeEntries_;
    std::vector<Body> rigidbodies_;
    uint64_t carrierChanges_ = 0;
    std::vector<BodyId> overlapScratch_;
    int64_t syncedFrame_ = -1;
    int64_t syncedStep_ = -1;
};

} // namespace engine
