#pragma once

#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderTarget.h"
#include "engine/render/GlTextPainter.h"
#include "engine/render/RenderFrame.h"

#include <array>
#include <memory>

namespace engine {

// The GPU side of the renderer: turns a RenderFrame into pixels in the current context's window buffer.
// Opaque meshes first, then (at high quality) their shadows flattened onto the ground, each pixel darkened
// once however many shadows overlap there, then the transparent meshes, then the labels at full resolution.
// Meshes out of view are left out, and each run of one shape is one instanced draw.
class GlSceneRenderer {
public:
    // Nothing (logged) when a shader cannot be built.
    static std::unique_ptr<GlSceneRenderer> Create();

    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    void Draw(const RenderFrame& frame);

private:
    // Instances [first, first + count) of the frame's instance array, all of one shape.
    struct Batch {
        MeshShape shape;
        size_t first;
        size_t count;
    };
    // The frame's meshes that may be in view, in the order they are drawn.
    struct Batches {
        std::vector<Batch> opaque;
        std::vector<Batch> shadows;
        std::vector<Batch> transparent;
    };

    GlSceneRenderer(std::unique_ptr<GlProgram> meshProgram, std::unique_ptr<GlTextPainter> text);

    Batches BuildBatches(const RenderFrame& frame, const Mat4& viewProjection);
    void AddInstance(std::vector<Batch>& batches, MeshShape shape, const MeshInstance& instance);
    void DrawBatches(const std::vector<Batch>& batches);
    void DrawShadows(const std::vector<Batch>& shadows);

    std::unique_ptr<GlProgram> meshProgram_;
    std::unique_ptr<GlTextPainter> text_;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
    // How far each unit shape reaches from its centre.
    std::array<float, 5> boundingRadii_{};
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
    GlRenderTarget scaledTarget_;
    GLint viewProjectionUniform_;
    GLint litUniform_;
    GLint toSunUniform_;
    GLint radianceUniform_;
    GLint ambientUniform_;
    GLint inverseGammaUniform_;
};

} // namespace engine
