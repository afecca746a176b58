#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

// A shape's triangles on the GPU: positions at attribute 0, normals at attribute 1.
class GlMesh {
public:
    explicit GlMesh(const ShapeMesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

} // namespace engine
