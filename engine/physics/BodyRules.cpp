/*
 * Decides which bodies meet by comparing their flags, groups and layers. TriggerPair and Blocks
 * both end in the group test and the layer table, while MatchesQuery goes by a layer mask instead.
 * FromObject leads from a Bullet object back to its body through the user index, which has to be
 * the body's position in the vector.
 */
#include "engine/physics/BodyRules.h"

namespace engine {

bool BodyRules::SameGroup(const PhysicsBody& a, const PhysicsBody& b) {
    // Group 0 means no group, so two ungrouped bodies are not taken for partners.
    return a.group != 0 && a.group == b.group;
}

bool BodyRules::TriggerPair(const PhysicsBody& a, const PhysicsBody& b, const LayerCollisionTable& table) {
    if (&a == &b || !(a.trigger || b.trigger)) {
        return false;
    }
    if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) {
        return false;
    }
    return !SameGroup(a, b) && table.Collides(a.layer, b.layer);
}

bool BodyRules::Blocks(const PhysicsBody& mover, const PhysicsBody& other, const LayerCollisionTable& table) {
    return &mover != &other && !other.trigger && other.enabled && !SameGroup(mover, other) &&
           table.Collides(mover.layer, other.layer);
}

bool BodyRules::MatchesQuery(const PhysicsBody& body, LayerMask mask, QueryTriggers triggers) {
    if (!body.enabled || (body.trigger && triggers == QueryTriggers::Ignore)) {
        return false;
    }
    // The shift binds before the &: for layer 3 and mask 8, 8 >> 3 is 1, so the body matches. The
    // layer must lie in 0..31 for the shift to be defined.
    return (mask >> body.layer & 1u) != 0;
}

PhysicsBody* BodyRules::FromObject(std::vector<PhysicsBody>& bodies, const btCollisionObject* object) {
    const int index = object ? object->getUserIndex() : -1;
    if (index < 0 || static_cast<size_t>(index) >= bodies.size()) {
        return nullptr;
    }
    PhysicsBody& body = bodies[static_cast<size_t>(index)];
    // An index in range is not proof enough: the slot must still hold this very object.
    return body.object.get() == object ? &body : nullptr;
}

} // namespace engine
