#include "engine/physics/MoveMemory.h"

#include "engine/physics/SlideMover.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <algorithm>

namespace engine {

namespace {

// How far beyond its body's bounds a move can look. Each of its slides goes at most twice what was left
// of the one before (following the ground can lift what is left), so all of them at most 15 times the move;
// a step lifts by the step height and sets down by as much again; the ground probe and the skin add
// centimetres.
float Reach(const glm::vec3& displacement, float stepHeight) {
    static_assert(SlideMover::MAX_SLIDES <= 4, "the reach covers four slides");
    return 16.0f * glm::length(displacement) + 2.0f * stepHeight + 10.0f * SlideMover::SKIN;
}

bool Overlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

} // namespace

const MoveResult* MoveMemory::Recall(BodyId body, const btTransform& placement, const glm::vec3& displacement,
                                     float stepHeight) const {
    for (const StillMove& move : moves_) {
        if (move.body == body) {
            const bool same = move.displacement == displacement && move.stepHeight == stepHeight &&
                              move.placement.getOrigin() == placement.getOrigin() &&
                              move.placement.getBasis() == placement.getBasis();
            return same ? &move.result : nullptr;
        }
    }
    return nullptr;
}

void MoveMemory::Remember(BodyId body, const btCollisionObject& object, const glm::vec3& displacement,
                          float stepHeight, const MoveResult& result) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) {
        return;
    }
    const float reach = Reach(displacement, stepHeight);
    const btVector3 margin(reach, reach, reach);
    StillMove move{body,
                   object.getWorldTransform(),
                   displacement,
                   stepHeight,
                   result,
                   proxy->m_aabbMin - margin,
                   proxy->m_aabbMax + margin};
    const auto kept = std::find_if(moves_.begin(), moves_.end(),
                                   [&](const StillMove& other) { return other.body == body; });
    if (kept != moves_.end()) {
        *kept = move;
    } else {
        moves_.push_back(move);
    }
}

void MoveMemory::Forget(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) {
        return;
    }
    std::erase_if(moves_, [&](const StillMove& move) {
        return Overlap(proxy->m_aabbMin, proxy->m_aabbMax, move.reachMin, move.reachMax);
    });
}

} // namespace engine
