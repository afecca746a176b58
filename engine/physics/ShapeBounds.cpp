/*
 * Computes world-axis boxes around shapes for cheap rejection before exact tests. Of visits the
 * shape for its half size and spreads that about the placement's origin. Swept and Grown return
 * new boxes, so they can be chained before Overlaps.
 */
#include "engine/physics/ShapeBounds.h"

#include <variant>

namespace engine {

namespace {

// Half the box's size, for a shape centred on its placement turned by basis.
struct HalfSize {
    const btMatrix3x3& basis;

    btVector3 operator()(const BoxShape& box) const {
        return basis.absolute() * btVector3(box.halfExtents.x, box.halfExtents.y, box.halfExtents.z);
    }
    btVector3 operator()(const SphereShape& sphere) const {
        return btVector3(sphere.radius, sphere.radius, sphere.radius);
    }
    // Along its local Y axis, as Bullet's capsule lies.
    btVector3 operator()(const CapsuleShape& capsule) const {
        // Only the segment between the cap centres turns; the radius reaches equally far in every
        // direction. Upright, height 2 and radius 0.5 give halves of 0.5, 1 and 0.5.
        const btVector3 axis = basis.getColumn(1).absolute() * (0.5f * capsule.height - capsule.radius);
        return axis + btVector3(capsule.radius, capsule.radius, capsule.radius);
    }
};

} // namespace

ShapeBounds ShapeBounds::Of(const Shape& shape, const btTransform& placement) {
    const btVector3 half = std::visit(HalfSize{placement.getBasis()}, shape);
    return ShapeBounds{placement.getOrigin() - half, placement.getOrigin() + half};
}

ShapeBounds ShapeBounds::Swept(const btVector3& delta) const {
    btVector3 low = min;
    btVector3 high = max;
    // Joining the start and end boxes covers a straight move without turning.
    low.setMin(min + delta);
    high.setMax(max + delta);
    return ShapeBounds{low, high};
}

// A negative amount shrinks the box, as the mover's penetration test does.
ShapeBounds ShapeBounds::Grown(float by) const {
    const btVector3 margin(by, by, by);
    return ShapeBounds{min - margin, max + margin};
}

bool ShapeBounds::Overlaps(const ShapeBounds& other) const {
    return min.x() < other.max.x() && other.min.x() < max.x() && min.y() < other.max.y() &&
           other.min.y() < max.y() && min.z() < other.max.z() && other.min.z() < max.z();
}

} // namespace engine
