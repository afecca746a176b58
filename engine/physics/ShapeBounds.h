#pragma once

#include "engine/physics/BodyDesc.h"

#include <LinearMath/btTransform.h>

namespace engine {

// The box around a shape where it stands, without the slack Bullet adds to its own bounds for pairing: two
// shapes whose boxes lie apart do not touch, so the exact test between them can be skipped.
struct ShapeBounds {
    btVector3 min;
    btVector3 max;

    static ShapeBounds Of(const Shape& shape, const btTransform& placement);
    // Everything the shape covers while it moves by delta.
    ShapeBounds Swept(const btVector3& delta) const;
    ShapeBounds Grown(float by) const;
    // Sharing more than a face: boxes that only touch do not overlap.
    bool Overlaps(const ShapeBounds& other) const;
};

} // namespace engine
