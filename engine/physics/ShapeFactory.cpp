/*
 * Turns shape descriptions into Bullet convex shapes in two stages, each a visitor over the shape
 * variant. Sanitize repairs sizes and returns a description of the same kind; Make builds from it
 * and checks nothing itself, so it must be given sanitized sizes. The caller owns the shape Make
 * returns.
 */
#include "engine/physics/ShapeFactory.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet rounds a box's edges by its margin. Its usual 4 cm would keep a trigger box's corners from touching
// what they plainly touch; a millimetre keeps the corners true and GJK still well behaved.
constexpr float BOX_MARGIN = 0.001f;

float SaneSize(float value, const char* what) {
    // Must come first: NaN compares false with everything, so the size test below would let it
    // through unchanged.
    if (!std::isfinite(value)) {
        Log().warn("physics: {} {} is not a number; using {}", what, value, ShapeFactory::MIN_SIZE);
        return ShapeFactory::MIN_SIZE;
    }
    if (value < ShapeFactory::MIN_SIZE) {
        // A negative size keeps its magnitude, so -2 becomes 2, while 0 and -0.0002 both become
        // MIN_SIZE.
        const float sane = std::max(std::abs(value), ShapeFactory::MIN_SIZE);
        Log().warn("physics: {} {} is too small; using {}", what, value, sane);
        return sane;
    }
    return value;
}

struct Sanitizer {
    Shape operator()(const BoxShape& box) const {
        return BoxShape{{SaneSize(box.halfExtents.x, "box half extent x"),
                         SaneSize(box.halfExtents.y, "box half extent y"),
                         SaneSize(box.halfExtents.z, "box half extent z")}};
    }
    Shape operator()(const SphereShape& sphere) const {
        return SphereShape{SaneSize(sphere.radius, "sphere radius")};
    }
    Shape operator()(const CapsuleShape& capsule) const {
        const float radius = SaneSize(capsule.radius, "capsule radius");
        float height = SaneSize(capsule.height, "capsule height");
        // A capsule shorter than its diameter is a sphere, as designers expect.
        height = std::max(height, 2.0f * radius);
        return CapsuleShape{radius, height};
    }
};

struct Builder {
    std::unique_ptr<btConvexShape> operator()(const BoxShape& box) const {
        auto shape = std::make_unique<btBoxShape>(BulletConvert::ToBt(box.halfExtents));
        const glm::vec3& h = box.halfExtents;
        // The margin must stay well inside the box. At a half extent of 0.001 it is 0.00025; from
        // 0.004 up, BOX_MARGIN applies.
        shape->setMargin(std::min(BOX_MARGIN, 0.25f * std::min({h.x, h.y, h.z})));
        return shape;
    }
    std::unique_ptr<btConvexShape> operator()(const SphereShape& sphere) const {
        return std::make_unique<btSphereShape>(sphere.radius);
    }
    std::unique_ptr<btConvexShape> operator()(const CapsuleShape& capsule) const {
        // Bullet wants the distance between the cap centres, not the full height: height 2 and
        // radius 0.5 pass 1. Sanitize keeps this from going negative; radius 0.75 with height 1 is
        // raised to height 1.5 and passes 0.
        return std::make_unique<btCapsuleShape>(capsule.radius, capsule.height - 2.0f * capsule.radius);
    }
};

} // namespace

Shape ShapeFactory::Sanitize(const Shape& shape) {
    return std::visit(Sanitizer{}, shape);
}

std::unique_ptr<btConvexShape> ShapeFactory::Make(const Shape& sanitized) {
    return std::visit(Builder{}, sanitized);
}

} // namespace engine
