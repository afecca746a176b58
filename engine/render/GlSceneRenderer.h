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
class GlSceneRenderer {
public:
    // Nothing (logged) when a shader cannot be built.
    static std::unique_ptr<GlSceneRenderer> Create();

    void Draw(const RenderFrame& frame);

private:
    GlSceneRenderer(std::unique_ptr<GlProgram> meshProgram, std::unique_ptr<GlTextPainter> text);

    void DrawMeshes(const std::vector<DrawItem>& items);
    void DrawShadows(const RenderFrame& frame);
    void DrawOne(MeshShape shape, const Mat4& model, const glm::mat3& normalMatrix, const Color& color);

    std::unique_ptr<GlProgram> meshProgram_;
    std::unique_ptr<GlTextPainter> text_;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
    GlRenderTarget scaledTarget_;
    GLint modelUniform_;
    GLint viewProjectionUniform_;
    GLint normalMatrixUniform_;
    GLint colorUniform_;
    GLint litUniform_;
    GLint toSunUniform_;
    GLint radianceUniform_;
    GLint ambientUniform_;
    GLint inverseGammaUniform_;
};

} // namespace engine
