#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

#include <vector>

namespace engine {

// One mesh of a frame, placed in the world.
struct DrawItem {
    MeshShape shape = MeshShape::Box;
    Mat4 model{1.0f};
    Color color;
    float emission = 0.0f;
    float gloss = 0.0f;
    // How far ahead of the camera the mesh's centre is; orders the transparent ones.
    float viewDepth = 0.0f;
    bool castsShadow = false;
};

// The meshes of one frame, split and ordered for drawing. Opaque ones go grouped by shape and near to far,
// so that shapes change rarely and the depth test turns hidden pixels away early; transparent ones go far to
// near, so each blends over what lies behind it, with equal depths kept in the order they were added.
class DrawList {
public:
    void Clear();
    // Items whose colour has no opacity at all are left out.
    void Add(const DrawItem& item);
    void Sort();

    const std::vector<DrawItem>& Opaque() const { return opaque_; }
    const std::vector<DrawItem>& Transparent() const { return transparent_; }

private:
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
};

} // namespace engine
