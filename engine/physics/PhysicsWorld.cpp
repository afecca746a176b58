/*
 * Runs collision, queries and motion on Bullet's collision world alone, without its dynamics:
 * velocities are integrated here and solid bodies are moved by sweeps. Bodies live in reusable
 * slots, reached through handles of index and generation, and each Bullet object carries its slot
 * number so that hits and manifolds lead back to the body. A step first moves the dynamic bodies,
 * then gathers trigger contacts for the tracker. Setters clean their input, and changes that
 * affect pairing put the body into the world afresh. The move memory is told of such changes,
 * because a remembered move is returned without a new sweep.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BodyRules.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/MoveMemory.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ShapeFactory.h"
#include "engine/physics/SlideMover.h"
#include "engine/physics/SphereQuery.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

namespace {

// A closest-hit callback of Bullet's ray or sweep tests that sees only our bodies matching the query's layers
// and trigger rule.
template <class Closest> class QueryCallback : public Closest {
public:
    // Holds the body list by reference, so a callback must not outlive the query it was built for.
    QueryCallback(const btVector3& from, const btVector3& to, const std::vector<PhysicsBody>& bodies,
                  LayerMask mask, QueryTriggers triggers)
        : Closest(from, to), bodies_(bodies), mask_(mask), triggers_(triggers) {}

    // Replaces Bullet's own group and mask test altogether. An object that was never given a slot
    // keeps Bullet's default user index of -1 and is passed over, and so is an index beyond the
    // list.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int index = object->getUserIndex();
        return index >= 0 && static_cast<size_t>(index) < bodies_.size() &&
               BodyRules::MatchesQuery(bodies_[static_cast<size_t>(index)], mask_, triggers_);
    }

private:
    const std::vector<PhysicsBody>& bodies_;
    LayerMask mask_;
    QueryTriggers triggers_;
};

// False as soon as one component is NaN or infinite.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Layer -1 or 32 comes back as 0 with a warning, so the body still exists and takes layer 0's
// collision rules.
int SaneLayer(int layer) {
    if (layer < 0 || layer >= LayerCollisionTable::LAYER_COUNT) {
        Log().warn("physics: layer {} is outside 0..31; using 0", layer);
        return 0;
    }
    return layer;
}

// Scales to unit length: a quaternion with w = 2 and the rest 0 becomes w = 1. A length near zero
// can't be divided by, and a NaN or infinite component shows up in the length, so both end as
// identity.
glm::quat SaneRotation(const glm::quat& q) {
    const float length = glm::length(q);
    if (!std::isfinite(length) || length < 1e-6f) {
        Log().warn("physics: rotation ({}, {}, {}, {}) is not a rotation; using identity", q.x, q.y, q.z,
                   q.w);
        return glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    return q / length;
}

// Used by the calls that change a body. The getters stay silent on a stale handle and return a
// default instead.
void LogUnknown(const char* operation, BodyId body) {
    Log().warn("physics: {} on unknown body {}:{}", operation, body.index, body.generation);
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()), memory_(std::make_unique<MoveMemory>()),
      filter_(std::make_unique<PairFilter>(bodies_, table_)),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())),
      mover_(std::make_unique<SlideMover>(*world_, bodies_, table_, *memory_)),
      sphereQuery_(std::make_unique<SphereQuery>(*broadphase_, bodies_)) {
    // Every transform change updates its body's bounds itself, so a step never revisits the static majority.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Spheres against boxes are the common trigger pair; the closed-form test beats GJK and EPA by far.
    sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    // The dispatcher looks algorithms up by the ordered pair of shape types, so box against sphere
    // needs an entry of its own. The swapped flag tells the algorithm that the sphere comes
    // second. The dispatcher stores bare pointers, so both functions must live as long as it uses
    // them.
    boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
}

// Bullet's world visits the objects still in it when it is destroyed. Taking them out first means
// it can't reach a freed one, whichever member goes first. Disabled bodies are not in the world
// and need no removal.
PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody& body : bodies_) {
        if (body.alive && body.enabled) {
            world_->removeCollisionObject(body.object.get());
        }
    }
}

// Reuses the slot freed last, or grows the list. Growing can move the bodies in memory, so no
// PhysicsBody pointer or reference may be kept across this call; the Bullet objects are allocated
// separately and keep their addresses.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    PhysicsBody& body = bodies_[index];
    // Each reuse raises the generation, so a handle with generation 3 stops matching once the slot
    // is reused as 4. The largest value wraps to 0 and is turned into 1, so 0 is never given out.
    body.generation = body.generation + 1 == 0 ? 1 : body.generation + 1;
    body.alive = true;
    body.enabled = desc.enabled;
    body.kind = desc.kind;
    body.trigger = desc.trigger;
    body.layer = SaneLayer(desc.layer);
    body.owner = desc.owner;
    body.group = desc.group;
    body.velocity = Finite(desc.velocity) ? desc.velocity : glm::vec3{0.0f};
    body.useGravity = desc.useGravity;
    body.shapeDesc = ShapeFactory::Sanitize(desc.shape);
    body.shape = ShapeFactory::Make(body.shapeDesc);
    body.object = std::make_unique<btCollisionObject>();
    // The way back from a Bullet object to its body. A slot number stays right when the list
    // grows, where a pointer would not.
    body.object->setUserIndex(static_cast<int>(index));
    body.object->setCollisionShape(body.shape.get());
    ApplyKind(body);
    const glm::vec3 position = Finite(desc.position) ? desc.position : glm::vec3{0.0f};
    if (!Finite(desc.position)) {
        Log().warn("physics: body created at a position that is not finite; using the origin");
    }
    body.object->setWorldTransform(BulletConvert::ToBt(position, SaneRotation(desc.rotation)));
    // Shape, flags and transform must be set by now, because Bullet works out the object's bounds
    // as it is added. A disabled body has its object ready but stays outside the world.
    if (body.enabled) {
        world_->addCollisionObject(body.object.get());
        memory_->Touched(*body.object);
    }
    return IdOf(body);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("DestroyBody", id);
        return;
    }
    // The object must leave the world before the reset below frees it and its shape. The memory is
    // told first, while the object still has its place there.
    if (body->enabled) {
        memory_->Touched(*body->object);
        world_->removeCollisionObject(body->object.get());
    }
    tracker_.Forget(id);
    // Carried over the reset so that the next body in this slot counts on from it; starting afresh
    // could make an old handle match again.
    const uint32_t generation = body->generation;
    *body = PhysicsBody{};
    body->generation = generation;
    freeSlots_.push_back(id.index);
}

bool PhysicsWorld::Exists(BodyId body) const {
    return Find(body) != nullptr;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetEnabled", id);
        return;
    }
    // Keeps an object from being added to the world twice or removed when it isn't there.
    if (body->enabled == enabled) {
        return;
    }
    // While disabled, a body still takes new transforms, shapes and layers. They count from the
    // moment it is enabled, when Bullet computes its bounds anew.
    body->enabled = enabled;
    if (enabled) {
        world_->addCollisionObject(body->object.get());
        memory_->Touched(*body->object);
    } else {
        memory_->Touched(*body->object);
        world_->removeCollisionObject(body->object.get());
        tracker_.Forget(id);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body && body->enabled;
}

// A position that isn't finite refuses the whole call, rotation included, while a bad rotation
// alone is replaced by identity and the move goes ahead.
void PhysicsWorld::SetTransform(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetTransform", id);
        return;
    }
    if (!Finite(position)) {
        Log().warn("physics: position of body {}:{} is not finite; left where it was", id.index,
                   id.generation);
        return;
    }
    // The memory hears of the body at its old place here and at its new place below, since moves
    // remembered near either one may no longer hold.
    memory_->Touched(*body->object);
    body->object->setWorldTransform(BulletConvert::ToBt(position, SaneRotation(rotation)));
    // A disabled body has no entry in the broadphase, so there are no bounds to update.
    if (body->enabled) {
        world_->updateSingleAabb(body->object.get());
        memory_->Touched(*body->object);
    }
}

// A stale handle gives the origin, which a real body may also occupy; Exists tells the two apart.
glm::vec3 PhysicsWorld::Position(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body ? BulletConvert::ToGlm(body->object->getWorldTransform().getOrigin()) : glm::vec3{0.0f};
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body ? BulletConvert::ToGlm(body->object->getWorldTransform().getRotation())
                : glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
}

void PhysicsWorld::SetShape(BodyId id, const Shape& shape) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetShape", id);
        return;
    }
    Shape sane = ShapeFactory::Sanitize(shape);
    // The stored description is the sanitized one, so the comparison must use the sanitized input.
    // Comparing the raw shape would rebuild the body on each call whenever sanitizing alters it.
    if (sane == body->shapeDesc) {
        return;
    }
    body->shapeDesc = sane;
    // Holds the old shape until the function returns, which is after the refresh.
    std::unique_ptr<btConvexShape> replaced = std::move(body->shape);
    body->shape = ShapeFactory::Make(body->shapeDesc);
    body->object->setCollisionShape(body->shape.get());
    // The old shape goes only after the broadphase and cached algorithms have let go of it.
    Refresh(*body);
}

void PhysicsWorld::SetKind(BodyId id, BodyKind kind) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetKind", id);
        return;
    }
    // The flags change before the refresh, so the pairs found again see the new kind.
    if (body->kind != kind) {
        body->kind = kind;
        ApplyKind(*body);
        Refresh(*body);
    }
}

BodyKind PhysicsWorld::Kind(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body ? body->kind : BodyKind::Static;
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetTrigger", id);
        return;
    }
    if (body->trigger != trigger) {
        body->trigger = trigger;
        Refresh(*body);
    }
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body && body->trigger;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetLayer", id);
        return;
    }
    // Compared after cleaning: layer 40 on a body already on layer 0 logs a warning and rebuilds
    // nothing.
    const int sane = SaneLayer(layer);
    if (body->layer != sane) {
        body->layer = sane;
        Refresh(*body);
    }
}

int PhysicsWorld::Layer(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body ? body->layer : 0;
}

void PhysicsWorld::SetGroup(BodyId id, uint64_t group) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetGroup", id);
        return;
    }
    if (body->group != group) {
        body->group = group;
        Refresh(*body);
    }
}

// Needs no refresh, as velocity plays no part in the body's bounds. It is read at the next
// integration, and there for dynamic bodies only.
void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetVelocity", id);
        return;
    }
    if (!Finite(velocity)) {
        Log().warn("physics: velocity of body {}:{} is not finite; unchanged", id.index, id.generation);
        return;
    }
    body->velocity = velocity;
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body ? body->velocity : glm::vec3{0.0f};
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("SetUseGravity", id);
        return;
    }
    body->useGravity = useGravity;
}

uint64_t PhysicsWorld::Owner(BodyId id) const {
    const PhysicsBody* body = Find(id);
    return body ? body->owner : 0;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log().warn("physics: gravity is not finite; unchanged");
        return;
    }
    gravity_ = gravity;
}

// A new table can change the outcome for any pair, so all remembered moves go and every live body
// is put in afresh. The cost grows with the number of bodies, hence the early return for an equal
// table.
void PhysicsWorld::SetLayerCollisions(const LayerCollisionTable& table) {
    if (table == table_) {
        return;
    }
    table_ = table;
    memory_->Clear();
    for (PhysicsBody& body : bodies_) {
        if (body.alive) {
            Refresh(body);
        }
    }
}

// Contacts are gathered once all bodies have moved, so they describe the end of the step. They are
// still updated when the time step is refused.
void PhysicsWorld::Step(float dt) {
    Integrate(dt);
    UpdateContacts();
}

void PhysicsWorld::Integrate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        Log().warn("physics: step of {} s refused", dt);
        return;
    }
    for (PhysicsBody& body : bodies_) {
        if (!body.alive || !body.enabled || body.kind != BodyKind::Dynamic) {
            continue;
        }
        // Velocity changes before position, so this step's gravity already counts in the move:
        // from rest, with gravity -10 and dt 0.1, velocity becomes -1 and the body is asked to
        // move -0.1.
        if (body.useGravity) {
            body.velocity += gravity_ * dt;
        }
        // A trigger blocks nothing and is blocked by nothing here, so it moves the full distance
        // without a sweep.
        if (body.trigger) {
            Translate(body, body.velocity * dt);
            continue;
        }
        const MoveResult moved = mover_->Move(body, body.velocity * dt, 0.0f);
        for (int i = 0; i < moved.contactCount; ++i) {
            const glm::vec3& normal = moved.contactNormals[static_cast<size_t>(i)];
            // Takes away only the part of the velocity that goes into the surface, so the body
            // slides on. With velocity (3, -4, 0) and normal (0, 1, 0) the dot product is -4 and
            // (3, 0, 0) is left. When the body is already moving away, the dot product is
            // positive, min gives 0 and nothing changes.
            body.velocity -= std::min(0.0f, glm::dot(body.velocity, normal)) * normal;
        }
    }
}

void PhysicsWorld::UpdateContacts() {
    world_->computeOverlappingPairs();
    // Only this step's points count: a manifold kept from an earlier step may still hold stale ones.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        dispatcher_->getManifoldByIndexInternal(i)->clearManifold();
    }
    dispatcher_->dispatchAllCollisionPairs(broadphase_->getOverlappingPairCache(), world_->getDispatchInfo(),
                                           dispatcher_.get());
    scratch_.clear();
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        bool touching = false;
        // Bullet also keeps points for shapes that are close but apart, with a positive distance.
        // A distance of 0.01 is no contact, while 0 or -0.02 is; one such point is enough.
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        }
        if (!touching) {
            continue;
        }
        const PhysicsBody* a = BodyRules::FromObject(bodies_, manifold->getBody0());
        const PhysicsBody* b = BodyRules::FromObject(bodies_, manifold->getBody1());
        if (!a || !b || !BodyRules::TriggerPair(*a, *b, table_)) {
            continue;
        }
        BodyId idA = IdOf(*a);
        BodyId idB = IdOf(*b);
        // Puts the trigger first, and of two triggers the one with the lower id, so a pair reads
        // the same whichever way round Bullet stored it. A solid a with a trigger b is swapped.
        if (!a->trigger || (b->trigger && idB < idA)) {
            std::swap(a, b);
            std::swap(idA, idB);
        }
        scratch_.push_back(TriggerContact{idA, idB, a->owner, b->owner});
    }
    // Passed on even when empty, since the tracker must learn that the previous contacts are over.
    tracker_.Update(scratch_);
}

std::optional<RayHit> PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    // An infinite distance is let through on purpose of the check, which looks for NaN alone; it
    // is cut to MAX_RAY_DISTANCE below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log().warn("physics: ray with a coordinate that is not a number refused");
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (length < 1e-6f || maxDistance <= 0.0f) {
        return std::nullopt;
    }
    const float reach = std::min(maxDistance, MAX_RAY_DISTANCE);
    const btVector3 from = BulletConvert::ToBt(origin);
    // The direction needn't be of unit length: (0, 0, 2) with a reach of 10 ends 10 units along z.
    // Bullet reports the hit as a fraction of this segment, so 0.25 becomes a distance of 2.5.
    const btVector3 to = BulletConvert::ToBt(origin + direction / length * reach);

    QueryCallback<btCollisionWorld::ClosestRayResultCallback> callback(from, to, bodies_, mask, triggers);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    // The index needs no check, because the callback let through only objects whose slot number is
    // within the list.
    const PhysicsBody& body = bodies_[static_cast<size_t>(callback.m_collisionObject->getUserIndex())];
    return RayHit{BulletConvert::ToGlm(callback.m_hitPointWorld),
                  glm::normalize(BulletConvert::ToGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * reach, IdOf(body), body.owner};
}

std::optional<RayHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float maxDistance, LayerMask mask,
                                               QueryTriggers triggers) const {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !std::isfinite(radius) ||
        radius <= 0.0f) {
        Log().warn("physics: sphere cast with a radius or coordinate that is not a number refused");
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (length < 1e-6f || maxDistance <= 0.0f) {
        return std::nullopt;
    }
    const float reach = std::min(maxDistance, MAX_RAY_DISTANCE);
    const glm::vec3 unit = direction / length;
    const btVector3 from = BulletConvert::ToBt(origin);
    const btVector3 to = BulletConvert::ToBt(origin + unit * reach);

    QueryCallback<btCollisionWorld::ClosestConvexResultCallback> callback(from, to, bodies_, mask, triggers);
    const btSphereShape sphere(radius);
    // The same rotation at both ends makes the sweep a pure translation.
    const btQuaternion still = btQuaternion::getIdentity();
    world_->convexSweepTest(&sphere, btTransform(still, from), btTransform(still, to), callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const PhysicsBody& body = bodies_[static_cast<size_t>(callback.m_hitCollisionObject->getUserIndex())];
    const float distance = callback.m_closestHitFraction * reach;
    // The point returned is the sphere's centre when it touches, not the spot on the surface as
    // for a ray. A sphere of radius 0.5 moving from x = 0 towards a wall at x = 5 gives about 4.5
    // for both position and distance.
    return RayHit{origin + unit * distance, glm::normalize(BulletConvert::ToGlm(callback.m_hitNormalWorld)),
                  distance, IdOf(body), body.owner};
}

// Radius 0 is accepted, unlike in SphereCast. A refused query returns 0, the same as one that
// found nothing.
size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<BodyId> out,
                                   LayerMask mask, QueryTriggers triggers) const {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log().warn("physics: sphere overlap at ({}, {}, {}) radius {} refused", center.x, center.y, center.z,
                   radius);
        return 0;
    }
    return sphereQuery_->Overlap(center, radius, out, mask, triggers);
}

MoveResult PhysicsWorld::MoveCharacter(BodyId id, const glm::vec3& displacement, float stepHeight) {
    PhysicsBody* body = Find(id);
    if (!body) {
        LogUnknown("MoveCharacter", id);
        return {};
    }
    if (!Finite(displacement)) {
        Log().warn("physics: displacement of body {}:{} is not finite; not moved", id.index, id.generation);
        return {};
    }
    // Such a body collides with nothing, so it takes the whole displacement and reports no
    // contacts.
    if (!body->enabled || body->trigger) {
        Translate(*body, displacement);
        MoveResult result;
        result.moved = displacement;
        return result;
    }
    if (!std::isfinite(stepHeight) || stepHeight < 0.0f) {
        Log().warn("physics: step height {} of body {}:{} refused; no steps climbed", stepHeight, id.index,
                   id.generation);
        stepHeight = 0.0f;
    }
    // The same request from the same transform can be answered without a sweep, as when a
    // character keeps pushing against a wall.
    if (const MoveResult* remembered =
            memory_->Recall(id, body->object->getWorldTransform(), displacement, stepHeight)) {
        return *remembered;
    }
    const MoveResult result = mover_->Move(*body, displacement, stepHeight);
    // Only a move that left the body exactly where it was is worth keeping: after any other, the
    // next request starts from a different transform. A push out of an overlap changes the body's
    // place too, so it rules this out.
    if (result.moved == glm::vec3{0.0f} && !mover_->PushedOut()) {
        memory_->Remember(id, *body->object, displacement, stepHeight, result);
    }
    return result;
}

PhysicsBody* PhysicsWorld::Find(BodyId id) {
    return const_cast<PhysicsBody*>(static_cast<const PhysicsWorld*>(this)->Find(id));
}

// Null for an invalid handle, an index past the list, a destroyed body or an earlier generation of
// the slot. The pointer holds only until the body list next grows.
const PhysicsBody* PhysicsWorld::Find(BodyId id) const {
    if (!id.IsValid() || id.index >= bodies_.size()) {
        return nullptr;
    }
    const PhysicsBody& body = bodies_[id.index];
    return body.alive && body.generation == id.generation ? &body : nullptr;
}

// Finds the slot by pointer distance, so the argument must be an element of the body list itself,
// never a copy.
BodyId PhysicsWorld::IdOf(const PhysicsBody& body) const {
    return BodyId{static_cast<uint32_t>(&body - bodies_.data()), body.generation};
}

// Bullet asks the pair filter when a pair forms and then keeps the pair, so a changed layer, kind,
// trigger flag or group takes effect only when the object is removed and added again. A disabled
// body has no pairs and gets its new settings when it is enabled.
void PhysicsWorld::Refresh(PhysicsBody& body) {
    if (body.enabled) {
        memory_->Touched(*body.object);
        world_->removeCollisionObject(body.object.get());
        world_->addCollisionObject(body.object.get());
        memory_->Touched(*body.object);
    }
}

void PhysicsWorld::ApplyKind(PhysicsBody& body) {
    // Both flags are cleared first because a new Bullet object starts out static; a dynamic body
    // is one with neither flag.
    int flags = body.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.kind == BodyKind::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    } else if (body.kind == BodyKind::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body.object->setCollisionFlags(flags);
}

// Shifts the body with no collision test and keeps its rotation. As in SetTransform, the memory is
// told before and after, and bounds are updated only for an enabled body.
void PhysicsWorld::Translate(PhysicsBody& body, const glm::vec3& delta) {
    memory_->Touched(*body.object);
    btTransform& transform = body.object->getWorldTransform();
    transform.setOrigin(transform.getOrigin() + BulletConvert::ToBt(delta));
    if (body.enabled) {
        world_->updateSingleAabb(body.object.get());
        memory_->Touched(*body.object);
    }
}

} // namespace engine
