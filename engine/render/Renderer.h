#pragma once

#include "engine/core/ActiveSet.h"
#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"

#include <memory>

namespace engine {

class Camera;
class GlSceneRenderer;
class Light;
class MeshRenderer;
class RoomLight;
class WorldLabel;

// Draws the scene in the frame's drawing phase: every active mesh renderer from the main camera, lit by the
// sun, opaque meshes first and transparent ones after them far to near, then the world labels (but those a
// widget of the interface covers). It draws
// only while a GL context is attached, which the desktop window does; headless runs keep the bookkeeping
// and draw nothing.
class Renderer : public WorldSystem {
public:
    static constexpr Vec2 DEFAULT_SCREEN_SIZE{1280.0f, 720.0f};

    explicit Renderer(World& world);
    ~Renderer() override;

    void RunPhase(FramePhase phase) override;

    // With the context current. False (logged) when its GL resources cannot be made; nothing is drawn then.
    bool AttachContext(Vec2 drawableSize);
    // Frees the GL resources; call it while the context is still current.
    void DetachContext();
    bool HasContext() const { return gl_ != nullptr; }
    // The pixel size drawn into; a size without area is refused.
    void SetDrawableSize(Vec2 size);
    Vec2 DrawableSize() const { return drawableSize_; }

    Camera* MainCamera() const;
    // The first lit room whose box holds the point, or null. Drawn over the scene, world labels and
    // world-space widgets are shown only in the camera's room, as walls, floors and roofs would hide them.
    const RoomLight* RoomOf(const Vec3& point) const;
    // What a frame of that size shows now. The frame is reused, so building one each frame allocates nothing
    // once it has grown.
    void BuildFrame(Vec2 screenSize, RenderFrame& frame) const;

    ActiveSet<MeshRenderer>& Meshes() { return meshes_; }
    ActiveSet<Camera>& Cameras() { return cameras_; }
    ActiveSet<Light>& Lights() { return lights_; }
    ActiveSet<RoomLight>& Rooms() { return rooms_; }
    ActiveSet<WorldLabel>& Labels() { return labels_; }

private:
    void AddLabels(const Camera& camera, RenderFrame& frame) const;
    void AddRooms(RenderFrame& frame) const;

    World& world_;
    ActiveSet<MeshRenderer> meshes_;
    ActiveSet<Camera> cameras_;
    ActiveSet<Light> lights_;
    ActiveSet<RoomLight> rooms_;
    ActiveSet<WorldLabel> labels_;
    Vec2 drawableSize_ = DEFAULT_SCREEN_SIZE;
    std::unique_ptr<GlSceneRenderer> gl_;
    RenderFrame frame_;
    bool warnedNoCamera_ = false;
    mutable bool warnedTooManyRooms_ = false;
};

} // namespace engine
