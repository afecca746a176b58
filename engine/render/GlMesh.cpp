/*
 * Puts a shape into static GPU buffers once and draws many copies of it from an instance buffer
 * the caller owns. The constructor stores the per-vertex layout in the vertex array and switches
 * the per-instance attributes on, but leaves their pointers unset. DrawInstances points them at
 * the given buffer on each call. Everything here, the destructor included, needs the GL context
 * current.
 */
#include "engine/render/GlMesh.h"

namespace engine {

GlMesh::GlMesh(const ShapeMesh& mesh) : indexCount_(static_cast<GLsizei>(mesh.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be bound already; the draw then finds
    // the indices by itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound at this moment, so binding an instance buffer
    // later leaves positions and normals on vertexBuffer_.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    for (GLuint attribute = MODEL_ATTRIBUTE; attribute <= ROOMS_ATTRIBUTE; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlMesh::DrawInstances(GLuint instances, size_t first, GLsizei count) const {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // OpenGL 3.3 has no draw call that takes a first instance, so the start is built into each
    // attribute's byte offset. The vertex array stays bound on return.
    const size_t base = first * sizeof(MeshInstance);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // An attribute holds four floats at most, so a matrix goes in by columns: column 2 of the
    // model is attribute 4, 32 bytes into it.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(MODEL_ATTRIBUTE + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, model) + column * sizeof(Vec4)));
    }
    // These columns are three packed floats, so column 2 is attribute 8, 24 bytes in.
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(NORMAL_MATRIX_ATTRIBUTE + column, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, normalMatrix) + column * sizeof(Vec3)));
    }
    glVertexAttribPointer(COLOR_ATTRIBUTE, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(SURFACE_ATTRIBUTE, 2, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, surface)));
    // The integer form keeps the packed bits whole; the plain one would turn them into a float.
    glVertexAttribIPointer(ROOMS_ATTRIBUTE, 1, GL_UNSIGNED_INT, sizeof(MeshInstance),
                           at(offsetof(MeshInstance, rooms)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace engine
