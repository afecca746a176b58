#include "engine/physics/SlideMover.h"

#include "engine/physics/BodyRules.h"
#include "engine/physics/BulletConvert.h"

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

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const PhysicsBody& mover,
                  std::vector<PhysicsBody>& bodies, const LayerCollisionTable& table)
        : ClosestConvexResultCallback(from, to), direction_((to - from).normalized()), mover_(mover),
          bodies_(bodies), table_(table) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* other =
            BodyRules::FromObject(bodies_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && BodyRules::Blocks(mover_, *other, table_);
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
};

class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsBody& mover, std::vector<PhysicsBody>& bodies,
                        const LayerCollisionTable& table)
        : mover_(mover), bodies_(bodies), table_(table) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* other =
            BodyRules::FromObject(bodies_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && BodyRules::Blocks(mover_, *other, table_);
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

// What is left of a move after hitting `normal`, kept out of every plane hit so far (along the crease of
// two).
glm::vec3 Clip(const glm::vec3& left, const MoveResult& result) {
    const glm::vec3& normal = result.contactNormals[static_cast<size_t>(result.contactCount - 1)];
    glm::vec3 clipped = left - std::min(0.0f, glm::dot(left, normal)) * normal;
    for (int i = 0; i + 1 < result.contactCount; ++i) {
        const glm::vec3& earlier = result.contactNormals[static_cast<size_t>(i)];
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

MoveResult SlideMover::Move(PhysicsBody& body, const glm::vec3& displacement) {
    MoveResult result;
    const glm::vec3 start = BulletConvert::ToGlm(body.object->getWorldTransform().getOrigin());
    Depenetrate(body);
    glm::vec3 position = BulletConvert::ToGlm(body.object->getWorldTransform().getOrigin());

    glm::vec3 left = displacement;
    for (int slide = 0; slide < MAX_SLIDES; ++slide) {
        const float length = glm::length(left);
        if (length < MIN_MOVE) {
            break;
        }
        const std::optional<Hit> hit = Sweep(body, position, left);
        if (!hit) {
            position += left;
            break;
        }
        const glm::vec3 direction = left / length;
        const float travel = std::max(0.0f, hit->fraction * length - SKIN);
        position += direction * travel;
        AddContact(result, hit->normal);
        left = Clip(left - direction * travel, result);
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

std::optional<SlideMover::Hit> SlideMover::Sweep(const PhysicsBody& body, const glm::vec3& from,
                                                 const glm::vec3& delta) const {
    const btQuaternion rotation = body.object->getWorldTransform().getRotation();
    const btVector3 fromBt = BulletConvert::ToBt(from);
    const btVector3 toBt = BulletConvert::ToBt(from + delta);
    SweepCallback callback(fromBt, toBt, body, bodies_, table_);
    world_.convexSweepTest(body.shape.get(), btTransform(rotation, fromBt), btTransform(rotation, toBt),
                           callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return Hit{callback.m_closestHitFraction,
               glm::normalize(BulletConvert::ToGlm(callback.m_hitNormalWorld))};
}

void SlideMover::Depenetrate(PhysicsBody& body) const {
    for (int i = 0; i < MAX_RECOVERIES; ++i) {
        PenetrationCallback callback(body, bodies_, table_);
        world_.contactTest(body.object.get(), callback);
        if (callback.deepest > -PENETRATION_TOLERANCE) {
            return;
        }
        const glm::vec3 position = BulletConvert::ToGlm(body.object->getWorldTransform().getOrigin());
        Place(body, position - callback.outward * callback.deepest);
    }
}

void SlideMover::Place(PhysicsBody& body, const glm::vec3& position) const {
    body.object->getWorldTransform().setOrigin(BulletConvert::ToBt(position));
    world_.updateSingleAabb(body.object.get());
}

} // namespace engine
