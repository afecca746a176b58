#pragma once

#include "engine/physics/BodyDesc.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <memory>

namespace engine {

class ShapeFactory {
public:
    static constexpr float MIN_SIZE = 0.001f;

    // Sizes that are negative, tiny or not finite are logged and replaced by the nearest sound size.
    static Shape Sanitize(const Shape& shape);
    static std::unique_ptr<btConvexShape> Make(const Shape& sanitized);
};

} // namespace engine
