#pragma once

#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderTarget.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlTextPainter.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/RenderFrame.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// The GPU side of the renderer: turns a RenderFrame into pixels in the current context's window buffer.
// The shadow casters into the sun's shadow map (when the quality has one), the opaque meshes' depth, the
// opaque meshes lit (each pixel once), the sky where none of them stands (when the scene has one), then the
// transparent meshes, then the labels at full resolution. Meshes out of view (of
// the camera, or of the sun for casters) are left out; round shapes are cut as finely as their size in that
// view needs (MeshDetail.h); each run of one shape at one detail is one instanced draw.
class GlSceneRenderer {
public:
    // Nothing (logged) when a shader cannot be built.
    static std::unique_ptr<GlSceneRenderer> Create();

    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    void Draw(const RenderFrame& frame);

private:
    // Instances [first, first + count) of the frame's instance array, all of one shape at one detail;
    // `twoSided` ones are drawn with both faces into the shadow map.
    struct Batch {
        MeshShape shape;
        size_t detail;
        size_t first;
        size_t count;
        bool twoSided = false;
    };
    // A mesh that may be in view of a pass, with the detail it is drawn at there.
    struct Queued {
        MeshShape shape;
        size_t detail;
        MeshInstance instance;
        bool twoSided = false;
    };
    // What a pass sees: its view volume, and how many pixels (or texels) a metre spans at a point: divided
    // by the point's depth (its clip w, from depthRow) in a perspective view, as it is in an orthographic
    // one.
    struct PassView {
        std::array<Vec4, 6> planes;
        Vec4 depthRow;
        bool perspective;
        float pixelsPerUnit;
    };
    // The frame's meshes that may be in view, in the order they are drawn.
    struct Batches {
        std::vector<Batch> opaque;
        std::vector<Batch> casters;
        std::vector<Batch> transparent;
    };
    struct Programs {
        // By shadow look-ups (none, one, four) and highlights (without, with).
        std::array<std::array<std::unique_ptr<GlProgram>, 2>, 3> lit;
        std::unique_ptr<GlProgram> shadow;
        std::unique_ptr<GlProgram> depth;
        std::unique_ptr<GlProgram> sky;
    };

    GlSceneRenderer(Programs programs, std::unique_ptr<GlTextPainter> text);

    // The sun's view for this frame's shadow map, or none when it casts no shadows.
    std::optional<Mat4> SunView(const RenderFrame& frame) const;
    Batches BuildBatches(const RenderFrame& frame, const Mat4& viewProjection,
                         const std::optional<Mat4>& sunView);
    // Queues the item for the pass unless it lies wholly outside the pass's view; with the frame's rooms it
    // is lit, and gets the normal matrix and the rooms near it that the lit shader needs.
    void Queue(const PassView& view, const DrawItem& item, const std::vector<RoomBox>* rooms);
    // The queued meshes as batches in their order; `byMesh` first groups them by shape and detail, keeping
    // their order within each (for passes whose result does not depend on the order).
    std::vector<Batch> TakeQueued(bool byMesh);
    // How far the placed shape reaches from its centre.
    float Reach(const DrawItem& item) const;
    // Whether the caster's shadow can fall on anything the camera sees, the light travelling that way.
    bool ShadowReachesView(const PassView& camera, const Vec3& light, const DrawItem& item) const;
    void DrawBatches(const std::vector<Batch>& batches);
    // False when the map could not be drawn.
    bool DrawShadowMap(const RenderFrame& frame, const Mat4& sunView, const std::vector<Batch>& casters);
    void DrawSky(const RenderFrame& frame, const Mat4& viewProjection);
    // The opaque meshes' depth from the camera, no colour.
    void DrawDepth(const Mat4& viewProjection, const std::vector<Batch>& opaque);
    static void SetRoomUniforms(const GlProgram& mesh, const std::vector<RoomBox>& rooms);
    // Chooses the lit program for the frame's quality and sets it up; the program stays in use.
    const GlProgram& SetMeshUniforms(const RenderFrame& frame, const Mat4& viewProjection,
                                     const std::optional<Mat4>& sunView, bool shadowed);

    Programs programs_;
    std::unique_ptr<GlTextPainter> text_;
    // Per shape, one mesh per detail level (boxes and planes only the first).
    std::array<std::array<std::unique_ptr<GlMesh>, DETAIL_SEGMENTS.size()>, 5> meshes_;
    // How far each unit shape reaches from its centre.
    std::array<float, 5> boundingRadii_{};
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
    std::vector<Queued> queued_;
    GlRenderTarget scaledTarget_;
    GlRenderTarget multisampledTarget_;
    GlShadowMap shadowMap_;
    // What the shadow map holds: drawn again only when the sun's view, the map's size or a caster (its
    // mesh or placement, in order) changed since.
    struct ShadowContent {
        Mat4 sunView{0.0f};
        int size = 0;
        std::vector<std::pair<MeshShape, size_t>> meshes;
        std::vector<Mat4> models;
        friend bool operator==(const ShadowContent&, const ShadowContent&) = default;
    };
    ShadowContent shadowContent_;
    ShadowContent nextShadowContent_;
    // The sky's triangle needs no vertex data, but a core context draws only with a vertex array bound.
    GLuint skyVertexArray_ = 0;
};

} // namespace engine
