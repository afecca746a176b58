/*
 * Turns the world's active components into a RenderFrame once per Draw phase and hands it to the
 * GL renderer. Components enter and leave the lists held here, and BuildFrame reads those lists
 * without touching the GPU: first sun and rooms, then the camera, then meshes and labels, which
 * need the camera's matrices. AttachContext must have succeeded before RunPhase draws anything,
 * and DetachContext stops drawing again. The frame object is reused, so whatever one frame adds
 * must be cleared or overwritten in the next.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlSceneRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RoomLight.h"
#include "engine/render/ScreenLabelText.h"
#include "engine/render/WidgetCover.h"
#include "engine/render/WorldLabel.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A placement this flat (a zero size or scale) leaves no surface to draw or light.
constexpr float MIN_MODEL_DETERMINANT = 1e-12f;
// World labels are sized on the reference canvas the widgets use, and scale with the window like them.
constexpr float REFERENCE_CANVAS_HEIGHT = 1080.0f;

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

RoomBox BoxOf(const RoomLight& room) {
    const Vec3 centre = room.GetTransform().Position();
    // The box stays aligned with the world axes, as the object's rotation is not used. The
    // absolute value keeps min below max under a negative size or scale: size (4, 3, 6) at scale 1
    // reaches 2, 1.5 and 3 from the centre.
    const Vec3 half = glm::abs(room.size * room.GetTransform().LossyScale()) * 0.5f;
    return {centre - half, centre + half, Rgb(room.color) * std::max(room.intensity, 0.0f)};
}
} // namespace

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() = default;

void Renderer::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Draw || !gl_) {
        return;
    }
    BuildFrame(drawableSize_, frame_);
    // The flag keeps this from being logged again on every frame.
    if (!frame_.hasCamera && !warnedNoCamera_) {
        Log().warn("no active camera in the scene: only the background is drawn");
        warnedNoCamera_ = true;
    }
    gl_->Draw(frame_);
}

bool Renderer::AttachContext(Vec2 drawableSize) {
    SetDrawableSize(drawableSize);
    // On failure gl_ is null, which RunPhase takes as nothing to draw with.
    gl_ = GlSceneRenderer::Create();
    if (!gl_) {
        Log().error("the renderer could not set up its GPU resources; nothing will be drawn");
    }
    return gl_ != nullptr;
}

void Renderer::DetachContext() {
    gl_.reset();
}

void Renderer::SetDrawableSize(Vec2 size) {
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(size.x >= 1.0f && size.y >= 1.0f)) {
        Log().warn("drawable size {}x{} has no area; keeping {}x{}", size.x, size.y, drawableSize_.x,
                   drawableSize_.y);
        return;
    }
    drawableSize_ = size;
}

Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras_.Items()) {
        // Strictly greater, so the earlier camera in the list wins a tie: of priorities 0, 5, 5
        // the second is chosen.
        if (!best || camera->priority > best->priority) {
            best = camera;
        }
    }
    return best;
}

// Fills the frame from the current state of the lists. Without a camera it returns early with no
// meshes or labels, and view and projection keep their former values, so readers must check
// hasCamera first.
void Renderer::BuildFrame(Vec2 screenSize, RenderFrame& frame) const {
    frame.screenSize = screenSize;
    frame.quality = RenderQuality::ForLevel(world_.GetApplication().QualityLevel());
    frame.meshes.Clear();
    frame.labels.clear();
    // Back to the defaults first, or the values of a light that has since gone would linger.
    frame.sun = SunLight{};
    if (!lights_.Items().empty()) {
        const Light& light = *lights_.Items().front();
        frame.sun.direction = light.GetTransform().Forward();
        frame.sun.radiance = Rgb(light.color) * std::max(light.intensity, 0.0f);
        frame.sun.ambient = Rgb(light.ambientColor);
        frame.sun.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
        frame.sun.showSky = light.showSky;
        frame.sun.sky = Rgb(light.skyColor);
        frame.sun.horizon = Rgb(light.horizonColor);
        frame.sun.fogDensity = std::max(light.fogDensity, 0.0f);
    }
    AddRooms(frame);
    const Camera* camera = MainCamera();
    frame.hasCamera = camera != nullptr;
    if (!camera) {
        frame.background = Color::Black();
        return;
    }
    frame.background = camera->backgroundColor;
    frame.view = camera->ViewMatrix();
    // A screen without height would divide by zero, so it counts as square.
    frame.projection = camera->ProjectionMatrix(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f);
    for (const MeshRenderer* mesh : meshes_.Items()) {
        DrawItem item;
        item.shape = mesh->shape;
        item.model = mesh->ModelMatrix();
        // The determinant is the volume scale of the placement, negative when mirrored, hence the
        // absolute value. A size of (1, 0, 1) gives 0 and is skipped, even for a Plane; a wall
        // 0.001 thick gives 0.001 and stays.
        if (std::abs(glm::determinant(glm::mat3(item.model))) < MIN_MODEL_DETERMINANT) {
            continue;
        }
        item.color = mesh->material.color;
        item.emission = std::clamp(mesh->material.emission, 0.0f, 1.0f);
        item.gloss = std::clamp(mesh->material.gloss, 0.0f, 1.0f);
        // The fourth column is the translation, so this is the shape's own centre with its center
        // offset included, not the object's origin.
        const Vec3 centre(item.model[3]);
        item.viewDepth = (frame.view * Vec4(centre, 1.0f)).z;
        item.castsShadow = mesh->castShadows;
        frame.meshes.Add(item);
    }
    frame.meshes.Sort();
    AddLabels(*camera, frame);
}

void Renderer::AddRooms(RenderFrame& frame) const {
    frame.rooms.clear();
    for (const RoomLight* room : rooms_.Items()) {
        // Rooms are taken in list order, so those listed first keep their light when there are too
        // many.
        if (frame.rooms.size() == static_cast<size_t>(RoomLight::MAX_ROOMS)) {
            if (!warnedTooManyRooms_) {
                Log().warn("more than {} room lights are on; the rest are left dark", RoomLight::MAX_ROOMS);
                warnedTooManyRooms_ = true;
            }
            break;
        }
        frame.rooms.push_back(BoxOf(*room));
    }
}

// Gives the first listed room whose box holds the point, faces included, or null for outdoors.
// Where boxes overlap the list order decides, and rooms beyond MAX_ROOMS count here too.
const RoomLight* Renderer::RoomOf(const Vec3& point) const {
    for (const RoomLight* room : rooms_.Items()) {
        const RoomBox box = BoxOf(*room);
        if (glm::all(glm::greaterThanEqual(point, box.min)) && glm::all(glm::lessThanEqual(point, box.max))) {
            return room;
        }
    }
    return nullptr;
}

void Renderer::AddLabels(const Camera& camera, RenderFrame& frame) const {
    const Mat4 viewProjection = frame.projection * frame.view;
    // A fontSize of 20 becomes 40 pixels on a drawable 2160 high.
    const float canvasScale = frame.screenSize.y / REFERENCE_CANVAS_HEIGHT;
    // Labels are drawn over the scene, so walls, floors and roofs would not hide them: one in another room
    // than the camera's (or outside while the camera is in one, or the other way round) is left out.
    const RoomLight* cameraRoom = RoomOf(camera.GetTransform().Position());
    for (const WorldLabel* label : labels_.Items()) {
        if (label->text.empty() || label->fontSize <= 0.0f) {
            continue;
        }
        const Vec3 anchor = label->AnchorPoint();
        // Comparing pointers also covers outdoors: both are null when neither the camera nor the
        // label is in a room.
        if (RoomOf(anchor) != cameraRoom) {
            continue;
        }
        const auto point = WorldToScreen(viewProjection, anchor, frame.screenSize);
        // WorldToScreen refuses only points at or behind the camera, so those between it and the
        // near plane, where meshes are clipped, are dropped here.
        if (!point || point->depth < camera.nearClipPlane) {
            continue;
        }
        frame.labels.push_back(
            {label->text, point->position, label->color, label->fontSize * canvasScale, point->depth});
    }
    // Drawn before the widgets, a label under a panel of the interface would show through it or jumble its
    // words: the interface stays readable, and that label is left out while a widget covers it.
    if (!frame.labels.empty()) {
        // Fetched once for all labels, and only when some are left to test.
        const std::vector<UiRect> covers = WidgetCovers(world_, frame.screenSize);
        std::erase_if(frame.labels, [&covers](const ScreenLabel& label) {
            const UiRect bounds = ScreenLabelBounds(label);
            return std::any_of(covers.begin(), covers.end(), [&bounds](const UiRect& cover) {
                const UiRect overlap = cover.Intersect(bounds);
                // Both sides must be positive: merely touching an edge does not count, while the
                // smallest real overlap drops the whole label.
                return overlap.size.x > 0.0f && overlap.size.y > 0.0f;
            });
        });
    }
    // Farthest first. The stable sort keeps labels of equal depth in list order, so they do not
    // swap places from frame to frame.
    std::stable_sort(frame.labels.begin(), frame.labels.end(),
                     [](const ScreenLabel& a, const ScreenLabel& b) { return a.depth > b.depth; });
}

} // namespace engine
