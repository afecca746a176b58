#pragma once

#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderTarget.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlTextPainter.h"
#include "engine/render/RenderFrame.h"

#include <array>
#include <memory>
#include <optional>

namespace engine {

// The GPU side of the renderer: turns a RenderFrame into pixels in the current context's window buffer.
// The shadow casters into the sun's shadow map (when the quality has one), the sky (when the scene has one),
// the opaque meshes, then the transparent ones, then the labels at full resolution. Meshes out of view (of
// the camera, or of the sun for casters) are left out, and each run of one shape is one instanced draw.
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
        std::vector<Batch> casters;
        std::vector<Batch> transparent;
    };
    struct Programs {
        std::unique_ptr<GlProgram> mesh;
        std::unique_ptr<GlProgram> shadow;
        std::unique_ptr<GlProgram> sky;
    };

    GlSceneRenderer(Programs programs, std::unique_ptr<GlTextPainter> text);

    // The sun's view for this frame's shadow map, or none when it casts no shadows.
    std::optional<Mat4> SunView(const RenderFrame& frame) const;
    Batches BuildBatches(const RenderFrame& frame, const Mat4& viewProjection,
                         const std::optional<Mat4>& sunView);
    void AddInstance(std::vector<Batch>& batches, MeshShape shape, const MeshInstance& instance);
    void DrawBatches(const std::vector<Batch>& batches);
    // False when the map could not be drawn.
    bool DrawShadowMap(const RenderFrame& frame, const Mat4& sunView, const std::vector<Batch>& casters);
    void DrawSky(const RenderFrame& frame, const Mat4& viewProjection);
    static void SetRoomUniforms(const GlProgram& mesh, const std::vector<RoomBox>& rooms);
    void SetMeshUniforms(const RenderFrame& frame, const Mat4& viewProjection,
                         const std::optional<Mat4>& sunView, bool shadowed);

    Programs programs_;
    std::unique_ptr<GlTextPainter> text_;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
    // How far each unit shape reaches from its centre.
    std::array<float, 5> boundingRadii_{};
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
    GlRenderTarget scaledTarget_;
    GlRenderTarget multisampledTarget_;
    GlShadowMap shadowMap_;
    // The sky's triangle needs no vertex data, but a core context draws only with a vertex array bound.
    GLuint skyVertexArray_ = 0;
};

} // namespace engine
