/*
 * Finds the bodies a sphere touches in two stages. Each broadphase tree is walked with the box
 * around the sphere, and every leaf met goes to the collector, which maps it back to a body,
 * applies the layer and trigger rules, runs the exact shape test and inserts the id into the
 * caller's span. The walk reuses one node stack held by the query object, so one object cannot
 * serve two overlapping calls.
 */
#include "engine/physics/SphereQuery.h"

#include "engine/physics/BodyRules.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/SphereOverlap.h"

#include <algorithm>

namespace engine {

namespace {

struct Collector : btDbvt::ICollide {
    const std::vector<PhysicsBody>& bodies;
    glm::vec3 center;
    float radius;
    LayerMask mask;
    QueryTriggers triggers;
    std::span<BodyId> out;
    size_t count = 0;

    Collector(const std::vector<PhysicsBody>& bodies, const glm::vec3& center, float radius, LayerMask mask,
              QueryTriggers triggers, std::span<BodyId> out)
        : bodies(bodies), center(center), radius(radius), mask(mask), triggers(triggers), out(out) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int index = object->getUserIndex();
        if (index < 0 || static_cast<size_t>(index) >= bodies.size()) {
            return;
        }
        const PhysicsBody& body = bodies[static_cast<size_t>(index)];
        // The index must lead back to the same collision object, otherwise the slot belongs to
        // some other body and the id built from its generation would name the wrong one.
        if (body.object.get() != object || !BodyRules::MatchesQuery(body, mask, triggers)) {
            return;
        }
        const btTransform& transform = object->getWorldTransform();
        if (!SphereOverlap::Touches(body.shapeDesc, BulletConvert::ToGlm(transform.getOrigin()),
                                    BulletConvert::ToGlm(transform.getRotation()), center, radius)) {
            return;
        }
        Insert(BodyId{static_cast<uint32_t>(index), body.generation});
    }

    // Insertion into a sorted, bounded array: the result does not depend on the order the trees are walked
    // in.
    void Insert(BodyId id) {
        auto end = out.begin() + static_cast<std::ptrdiff_t>(count);
        auto at = std::lower_bound(out.begin(), end, id);
        // When full, the highest id gives way. With room for two and 3, 7 held, inserting 5
        // overwrites 7 and leaves 3, 5; inserting 9 changes nothing.
        if (count == out.size()) {
            if (at == end) {
                return;
            }
            --end;
        } else {
            ++count;
        }
        std::move_backward(at, end, end + 1);
        *at = id;
    }
};

} // namespace

size_t SphereQuery::Overlap(const glm::vec3& center, float radius, std::span<BodyId> out, LayerMask mask,
                            QueryTriggers triggers) {
    // With no room for an id the answer is 0 and no tree is walked.
    if (out.empty()) {
        return 0;
    }
    const btVector3 c = BulletConvert::ToBt(center);
    const btVector3 extent(radius, radius, radius);
    const btDbvtVolume volume = btDbvtVolume::FromMM(c - extent, c + extent);
    Collector collector(bodies_, center, radius, mask, triggers, out);
    for (const btDbvt& tree : broadphase_.m_sets) {
        if (tree.m_root) {
            tree.collideTVNoStackAlloc(tree.m_root, volume, stack_, collector);
        }
    }
    return collector.count;
}

} // namespace engine
