/*
 * Lets Bullet pair two proxies when both lead back to bodies and BodyRules accepts them as a
 * trigger pair; an object without a body is turned down.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/BodyRules.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const PhysicsBody* a =
        BodyRules::FromObject(bodies_, static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsBody* b =
        BodyRules::FromObject(bodies_, static_cast<btCollisionObject*>(proxy1->m_clientObject));
    return a && b && BodyRules::TriggerPair(*a, *b, table_);
}

} // namespace engine
