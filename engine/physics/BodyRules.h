#pragma once

#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsQuery.h"

#include <vector>

namespace engine {

// The one place that decides which bodies meet, for contacts, sweeps and queries alike.
class BodyRules {
public:
    static bool SameGroup(const PhysicsBody& a, const PhysicsBody& b);
    // A pair that can produce trigger contacts: at least one trigger, not both static, layers that collide.
    static bool TriggerPair(const PhysicsBody& a, const PhysicsBody& b, const LayerCollisionTable& table);
    // Whether `other` stops `mover` in a sweep: solid, not itself or its group, layers that collide.
    static bool Blocks(const PhysicsBody& mover, const PhysicsBody& other, const LayerCollisionTable& table);
    static bool MatchesQuery(const PhysicsBody& body, LayerMask mask, QueryTriggers triggers);

    // The body behind a Bullet object, or null for an object that is not one of ours.
    static PhysicsBody* FromObject(std::vector<PhysicsBody>& bodies, const btCollisionObject* object);
};

} // namespace engine
