#include "engine/physics/SlideMover.h"

#include "engine/physics/BodyRules.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

static_assert(SlideMover::MAX_SLIDES <= MoveResult::MAX_CONTACTS, "every slide records its contact");

namespace {

constexpr float MIN_MOVE = 1e-5f;
// Hits whose normal is this close to perpendicular to the move are grazes, not obstacles.
constexpr float GRAZE = 1e-4f;
// Penetration shallower than this is left alone; sweeps cope with touching.
constexpr float PENETRATION_TOLERANCE = 1e-3f;
constexpr float GROUND_PROBE = 2.0f * SlideMover::SKIN;
// A step is taken only when it gets the character further across than sliding did.
constexpr float MIN_PROGRESS = 1e-3f;
// Bullet's cast reports a hit once the shapes come within a millimetre; what stays twice that far from the
// sweep's bounds cannot be hit and is not tested.
constexpr float SWEEP_CLEARANCE = 2e-3f;
// Two shapes pushed into each other by some depth have boxes sharing at least that much along every axis.
// Bullet's depth is good to a tenth of a millimetre, so boxes sharing no more than half the tolerance
// cannot hold a mover pushed in beyond it: a character resting a hair deep in the floor is not tested.
constexpr float PENETRATION_OVERLAP = 0.5f * PENETRATION_TOLERANCE;

// Whether other's own box reaches into `reach` (the exact tests are dear; boxes apart cannot touch).
bool Within(const PhysicsBody& other, const ShapeBounds& reach) {
    return ShapeBounds::Of(other.shapeDesc, other.object->getWorldTransform()).Overlaps(reach);
}

float Across(const glm::vec3& v) {
    return glm::length(glm::vec2{v.x, v.z});
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btTransform& from, const btTransform& to, const PhysicsBody& mover,
                  std::vector<PhysicsBody>& bodies, const LayerCollisionTable& table)
        : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()),
          direction_((to.getOrigin() - from.getOrigin()).normalized()), mover_(mover), bodies_(bodies),
          table_(table), reach_(ShapeBounds::Of(mover.shapeDesc, from)
                                    .Swept(to.getOrigin() - from.getOrigin())
                                    .Grown(SWEEP_CLEARANCE)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* other =
            BodyRules::FromObject(bodies_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && BodyRules::Blocks(mover_, *other, table_) && Within(*other, reach_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Sliding along or leaving a surface we touch must not stop the move.
        if (normal.dot(direction_) > -GRAZE) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 direction_;
    const PhysicsBody& mover_;
    std::vector<PhysicsBody>& bodies_;
    const LayerCollisionTable& table_;
    ShapeBounds reach_;
};

class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsBody& mover, std::vector<PhysicsBody>& bodies,
                        const LayerCollisionTable& table)
        : mover_(mover), bodies_(bodies), table_(table),
          bounds_(ShapeBounds::Of(mover.shapeDesc, mover.object->getWorldTransform())
                      .Grown(-PENETRATION_OVERLAP)) {}

    // Only a body deep in the mover's box can hold it pushed in.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* other =
            BodyRules::FromObject(bodies_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && BodyRules::Blocks(mover_, *other, table_) && Within(*other, bounds_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < deepest) {
            deepest = point.getDistance();
            // The normal points from the second object towards the first.
            const bool moverFirst = wrap0->getCollisionObject() == mover_.object.get();
            outward = BulletConvert::ToGlm(moverFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        }
        return 0;
    }

    float deepest = 0.0f;
    glm::vec3 outward{0.0f};

private:
    const PhysicsBody& mover_;
    std::vector<PhysicsBody>& bodies_;
    const LayerCollisionTable& table_;
    ShapeBounds bounds_;
};

void AddContact(MoveResult& result, const glm::vec3& normal) {
    if (result.contactCount < MoveResult::MAX_CONTACTS) {
        result.contactNormals[static_cast<size_t>(result.contactCount++)] = normal;
    }
    if (normal.y >= SlideMover::GROUND_MIN_NORMAL_Y) {
        result.grounded = true;
        result.groundNormal = normal;
    }
}

// The plane a contact holds a move to. A steep surface facing upwards (a wall's foot, a ledge's edge) holds
// it as an upright wall would, so pushing against it never lifts the mover: only ground and steps do that.
glm::vec3 Plane(const glm::vec3& normal) {
    if (normal.y <= 0.0f || normal.y >= SlideMover::GROUND_MIN_NORMAL_Y) {
        return normal;
    }
    const glm::vec3 flat{normal.x, 0.0f, normal.z};
    const float length = glm::length(flat);
    return length < GRAZE ? normal : flat / length;
}

// What is left of a move after hitting the latest contact, kept out of every plane hit so far (along the
// crease of two). Ground takes the downward part of a move and the rest goes along it at the same horizontal
// pace, so walking up a ramp is not slowed and standing on one does not slide; walls take the part that goes
// into them.
glm::vec3 Clip(const glm::vec3& left, const MoveResult& result) {
    const glm::vec3 normal = Plane(result.contactNormals[static_cast<size_t>(result.contactCount - 1)]);
    glm::vec3 clipped = normal.y >= SlideMover::GROUND_MIN_NORMAL_Y
                            ? glm::vec3{left.x, -(left.x * normal.x + left.z * normal.z) / normal.y, left.z}
                            : left - std::min(0.0f, glm::dot(left, normal)) * normal;
    for (int i = 0; i + 1 < result.contactCount; ++i) {
        const glm::vec3 earlier = Plane(result.contactNormals[static_cast<size_t>(i)]);
        if (glm::dot(clipped, earlier) >= -GRAZE) {
            continue;
        }
        const glm::vec3 crease = glm::cross(earlier, normal);
        const float length = glm::length(crease);
        if (length < GRAZE) {
            return glm::vec3{0.0f};
        }
        const glm::vec3 along = crease / length;
        clipped = along * glm::dot(left, along);
    }
    return clipped;
}

} // namespace

MoveResult SlideMover::Move(PhysicsBody& body, const glm::vec3& displacement, float stepHeight) {
    const glm::vec3 start = BulletConvert::ToGlm(body.object->getWorldTransform().getOrigin());
    pushedOut_ = Depenetrate(body);
    const glm::vec3 from = BulletConvert::ToGlm(body.object->getWorldTransform().getOrigin());

    MoveResult result;
    glm::vec3 position = Slide(body, from, displacement, result);
    const bool hitWall =
        std::any_of(result.contactNormals.begin(), result.contactNormals.begin() + result.contactCount,
                    [](const glm::vec3& n) { return n.y < GROUND_MIN_NORMAL_Y; });
    if (stepHeight > 0.0f && hitWall && displacement.y <= 0.0f) {
        MoveResult stepped;
        const glm::vec3 over = StepOver(body, from, displacement, stepHeight, stepped);
        if (stepped.grounded && Across(over - from) > Across(position - from) + MIN_PROGRESS) {
            position = over;
            result = stepped;
        }
    }
    Place(body, position);

    if (!result.grounded && displacement.y <= 0.0f) {
        if (const std::optional<Hit> ground = Sweep(body, position, {0.0f, -GROUND_PROBE, 0.0f});
            ground && ground->normal.y >= GROUND_MIN_NORMAL_Y) {
            result.grounded = true;
            result.groundNormal = ground->normal;
        }
    }
    result.moved = position - start;
    return result;
}

glm::vec3 SlideMover::Slide(const PhysicsBody& body, glm::vec3 position, const glm::vec3& displacement,
                            MoveResult& result) const {
    glm::vec3 left = displacement;
    for (int slide = 0; slide < MAX_SLIDES; ++slide) {
        const float length = glm::length(left);
        if (length < MIN_MOVE) {
            break;
        }
        const std::optional<Hit> hit = Sweep(body, position, left);
        if (!hit) {
            return position + left;
        }
        const glm::vec3 direction = left / length;
        const float travel = std::max(0.0f, hit->fraction * length - SKIN);
        position += direction * travel;
        AddContact(result, hit->normal);
        left = Clip(left - direction * travel, result);
    }
    return position;
}

glm::vec3 SlideMover::StepOver(const PhysicsBody& body, glm::vec3 position, const glm::vec3& displacement,
                               float stepHeight, MoveResult& result) const {
    const std::optional<Hit> ceiling = Sweep(body, position, {0.0f, stepHeight, 0.0f});
    const float rise = ceiling ? std::max(0.0f, ceiling->fraction * stepHeight - SKIN) : stepHeight;
    position.y += rise;
    position = Slide(body, position, {displacement.x, 0.0f, displacement.z}, result);
    const float drop = rise - displacement.y;
    const std::optional<Hit> ground = Sweep(body, position, {0.0f, -drop, 0.0f});
    if (!ground) {
        return position - glm::vec3{0.0f, drop, 0.0f};
    }
    AddContact(result, ground->normal);
    return position - glm::vec3{0.0f, std::max(0.0f, ground->fraction * drop - SKIN), 0.0f};
}

std::optional<SlideMover::Hit> SlideMover::Sweep(const PhysicsBody& body, const glm::vec3& from,
                                                 const glm::vec3& delta) const {
    const btQuaternion rotation = body.object->getWorldTransform().getRotation();
    const btTransform start(rotation, BulletConvert::ToBt(from));
    const btTransform end(rotation, BulletConvert::ToBt(from + delta));
    SweepCallback callback(start, end, body, bodies_, table_);
    world_.convexSweepTest(body.shape.get(), start, end, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return Hit{callback.m_closestHitFraction,
               glm::normalize(BulletConvert::ToGlm(callback.m_hitNormalWorld))};
}

bool SlideMover::Depenetrate(PhysicsBody& body) const {
    for (int i = 0; i < MAX_RECOVERIES; ++i) {
        PenetrationCallback callback(body, bodies_, table_);
        world_.contactTest(body.object.get(), callback);
        if (callback.deepest > -PENETRATION_TOLERANCE) {
            return i > 0;
        }
        const glm::vec3 position = BulletConvert::ToGlm(body.object->getWorldTransform().getOrigin());
        Place(body, position - callback.outward * callback.deepest);
    }
    return true;
}

void SlideMover::Place(PhysicsBody& body, const glm::vec3& position) const {
    memory_.Touched(*body.object);
    body.object->getWorldTransform().setOrigin(BulletConvert::ToBt(position));
    world_.updateSingleAabb(body.object.get());
    memory_.Touched(*body.object);
}

} // namespace engine
