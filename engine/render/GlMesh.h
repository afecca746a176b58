#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShapeMesh.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// One placed copy of a shape as the instanced draw reads it.
struct MeshInstance {
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Color color;
    // The material's emission and gloss.
    Vec2 surface{0.0f};
    // The rooms whose lamp light may reach the shape: how many in the lowest ROOM_COUNT_BITS, then their
    // indices, ROOM_INDEX_BITS each.
    uint32_t rooms = 0;
};

// A shape's triangles on the GPU: positions at attribute 0, normals at attribute 1; drawn once per instance,
// whose model matrix takes attributes 2 to 5, its normal matrix 6 to 8, its colour 9, its surface 10 and its
// rooms 11.
class GlMesh {
public:
    static constexpr GLuint MODEL_ATTRIBUTE = 2;
    static constexpr GLuint NORMAL_MATRIX_ATTRIBUTE = 6;
    static constexpr GLuint COLOR_ATTRIBUTE = 9;
    static constexpr GLuint SURFACE_ATTRIBUTE = 10;
    static constexpr GLuint ROOMS_ATTRIBUTE = 11;
    static constexpr uint32_t ROOM_COUNT_BITS = 4;
    static constexpr uint32_t ROOM_INDEX_BITS = 3;

    explicit GlMesh(const ShapeMesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Draws `count` instances starting at `first` of the MeshInstance array in `instances`.
    void DrawInstances(GLuint instances, size_t first, GLsizei count) const;

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

} // namespace engine
