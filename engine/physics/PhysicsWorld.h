#pragma once

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/TriggerContact.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class btCollisionWorld;
class btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;

namespace engine {

class MoveMemory;
class PairFilter;
class SlideMover;
class SphereQuery;
struct PhysicsBody;

// Bodies of box, sphere and capsule shape on Bullet's collision world, Y up. Dynamic bodies are integrated by
// our own swept mover (velocity and gravity, stopped by what they hit, no rotation); trigger contacts come
// from exact narrowphase manifolds and are reported as events after each step (staying on every step of a
// contact, its first included). Static bodies never meet each other. Calls with an unknown body are logged
// and change nothing.
class PhysicsWorld {
public:
    static constexpr glm::vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};
    // Rays longer than this are cut to it (an unbounded ray is a float overflow for Bullet).
    static constexpr float MAX_RAY_DISTANCE = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId CreateBody(const BodyDesc& desc);
    // The body's contacts end without a left event.
    void DestroyBody(BodyId body);
    bool Exists(BodyId body) const;

    // Disabling ends the body's contacts without a left event; enabling again reports entered for whatever it
    // still touches at the next step. A disabled body is invisible to sweeps and queries.
    void SetEnabled(BodyId body, bool enabled);
    bool IsEnabled(BodyId body) const;

    void SetTransform(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 Position(BodyId body) const;
    glm::quat Rotation(BodyId body) const;
    void SetShape(BodyId body, const Shape& shape);
    void SetKind(BodyId body, BodyKind kind);
    BodyKind Kind(BodyId body) const;
    void SetTrigger(BodyId body, bool trigger);
    bool IsTrigger(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    int Layer(BodyId body) const;
    void SetGroup(BodyId body, uint64_t group);
    void SetVelocity(BodyId body, const glm::vec3& velocity);
    glm::vec3 Velocity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    uint64_t Owner(BodyId body) const;

    void SetGravity(const glm::vec3& gravity);
    const glm::vec3& Gravity() const { return gravity_; }
    void SetLayerCollisions(const LayerCollisionTable& table);
    const LayerCollisionTable& LayerCollisions() const { return table_; }

    // Integrate, then UpdateContacts. The two halves are separate so that an owner can move followers
    // between.
    void Step(float dt);
    // Moves every enabled dynamic body by its velocity, gravity added; what blocks it removes the velocity
    // into the surface, so bodies rest on floors and stop at walls. Triggers pass through everything.
    void Integrate(float dt);
    void UpdateContacts();
    std::span<const TriggerContact> Entered() const { return tracker_.Entered(); }
    std::span<const TriggerContact> Staying() const { return tracker_.Staying(); }
    std::span<const TriggerContact> Left() const { return tracker_.Left(); }

    // Closest hit along the ray within maxDistance. Rays pass through triggers unless told otherwise.
    std::optional<RayHit> RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  LayerMask mask = ALL_LAYERS,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // The first body a sphere of that radius meets when swept from origin along direction within
    // maxDistance (a fast projectile's path); the point is where the sphere's centre stops.
    // Triggers are passed through unless told otherwise.
    std::optional<RayHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     float maxDistance, LayerMask mask = ALL_LAYERS,
                                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Bodies touching the sphere, written to `out` in id order without allocating; returns how many were
    // written. When more touch than `out` holds, the lowest ids are kept. Triggers count unless told
    // otherwise.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::span<BodyId> out,
                         LayerMask mask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide) const;
    // Moves the body by the displacement, sliding along what blocks it and climbing steps up to stepHeight; a
    // disabled body or a trigger simply moves. A still move asked again while nothing within its reach
    // changed gives what it gave before without sweeping (MoveMemory).
    MoveResult MoveCharacter(BodyId body, const glm::vec3& displacement, float stepHeight = 0.0f);

private:
    PhysicsBody* Find(BodyId body);
    const PhysicsBody* Find(BodyId body) const;
    BodyId IdOf(const PhysicsBody& body) const;
    // Re-registers an enabled body with the broadphase so pair filtering sees its new kind, layer or shape.
    void Refresh(PhysicsBody& body);
    void ApplyKind(PhysicsBody& body);
    void Translate(PhysicsBody& body, const glm::vec3& delta);

    glm::vec3 gravity_ = DEFAULT_GRAVITY;
    LayerCollisionTable table_;
    ContactTracker tracker_;
    std::vector<TriggerContact> scratch_;
    std::vector<uint32_t> freeSlots_;

    // Declared so that the collision world goes first and the bodies it refers to after it.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::vector<PhysicsBody> bodies_;
    std::unique_ptr<MoveMemory> memory_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btCollisionWorld> world_;
    std::unique_ptr<SlideMover> mover_;
    std::unique_ptr<SphereQuery> sphereQuery_;
};

} // namespace engine
