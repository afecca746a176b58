/*
 * Keeps a position, a yaw and a pitch, and writes them to a camera object in the World. Those
 * three values are the source of truth: flying and framing change them and then call `Apply`, and
 * nothing is read back from the object after construction. The object is held through a `Ref` that
 * is tested before use, so the methods still work, or return nothing, once it is gone.
 */
#include "app/editor/EditorCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <SDL.h>
#include <algorithm>
#include <imgui.h>

namespace editor {

namespace {
constexpr float LOOK_DEGREES_PER_PIXEL = 0.25f;
constexpr float METRES_PER_SECOND = 8.0f;
constexpr float FAST = 4.0f;

// The SDL back end of this Dear ImGui keeps keys by scan code.
float Held(int scancode) {
    return ImGui::IsKeyDown(scancode) ? 1.0f : 0.0f;
}
} // namespace

EditorCamera::EditorCamera(engine::World& world) : world_(world) {
    // Looked up before the editor's own camera is created, so the search can't find that one. Only
    // yaw and pitch are taken over; any roll of the scene's camera is dropped.
    if (engine::Camera* scene = engine::Camera::Main(world)) {
        const engine::Transform& t = scene->GetGameObject().GetTransform();
        position_ = t.Position();
        const engine::Vec3 euler = engine::ToEuler(t.Rotation());
        yaw_ = euler.y;
        pitch_ = euler.x;
    }
    engine::GameObject& object = world.CreateObject("Editor camera");
    world.KeepAlive(object);
    auto camera = std::make_unique<engine::Camera>();
    camera->priority = PRIORITY;
    camera->farClipPlane = 1000.0f;
    object.AddComponent(std::move(camera));
    object_ = engine::Ref<engine::GameObject>(&object);
    Apply();
}

EditorCamera::~EditorCamera() {
    if (object_) {
        world_.Destroy(*object_.Get());
    }
}

engine::Camera* EditorCamera::Get() const {
    return object_ ? object_->GetComponent<engine::Camera>() : nullptr;
}

void EditorCamera::SetActive(bool active) {
    if (object_) {
        object_->SetActive(active);
    }
}

void EditorCamera::Apply() {
    if (object_) {
        object_->GetTransform().SetPositionAndRotation(position_, engine::FromEuler({pitch_, yaw_, 0.0f}));
    }
}

engine::Vec3 EditorCamera::Position() const {
    return position_;
}

engine::Vec3 EditorCamera::Forward() const {
    return engine::FromEuler({pitch_, yaw_, 0.0f}) * engine::VEC_FORWARD;
}

void EditorCamera::Fly(double seconds) {
    const ImGuiIO& io = ImGui::GetIO();
    // A held right button overrides a panel's claim on the mouse, so a look drag goes on when the
    // pointer crosses a panel.
    if (io.WantCaptureMouse && !ImGui::IsMouseDown(ImGuiMouseButton_Right)) {
        return;
    }
    const engine::Quat facing = engine::FromEuler({pitch_, yaw_, 0.0f});
    if (!io.WantCaptureMouse && io.MouseWheel != 0.0f) {
        position_ += Forward() * io.MouseWheel * 1.5f;
    }
    if (ImGui::IsMouseDown(ImGuiMouseButton_Right)) {
        yaw_ += io.MouseDelta.x * LOOK_DEGREES_PER_PIXEL;
        // The clamp stops short of straight up and down, where yaw would no longer turn the view
        // direction. At 0.25 degrees a pixel, a drag of 40 pixels turns the view by 10 degrees.
        pitch_ = std::clamp(pitch_ + io.MouseDelta.y * LOOK_DEGREES_PER_PIXEL, -89.0f, 89.0f);
        engine::Vec3 move{0.0f};
        move.z += Held(SDL_SCANCODE_W) - Held(SDL_SCANCODE_S);
        move.x += Held(SDL_SCANCODE_D) - Held(SDL_SCANCODE_A);
        move.y += Held(SDL_SCANCODE_E) - Held(SDL_SCANCODE_Q);
        const float speed = METRES_PER_SECOND * (io.KeyShift ? FAST : 1.0f) * static_cast<float>(seconds);
        // W, A, S and D follow the view, pitch included, while Q and E move along the world's
        // vertical axis. Scaling by the frame's seconds keeps the speed at 8 units a second, or 32
        // with Shift, at any frame rate.
        position_ += (facing * engine::Vec3(move.x, 0.0f, move.z) + engine::Vec3(0.0f, move.y, 0.0f)) * speed;
    }
    Apply();
}

void EditorCamera::Frame(const engine::Vec3& target) {
    // Only the position changes; the viewing direction stays as it was.
    position_ = target - Forward() * 6.0f;
    Apply();
}

engine::Vec3 EditorCamera::GroundAhead() const {
    const engine::Vec3 forward = Forward();
    if (forward.y < -0.05f) {
        // Solves position.y + t * forward.y = 0. From a height of 8 with forward.y at -0.5, t is
        // 16. A nearly level view, a camera below the ground or a hit 200 or more away falls
        // through to the point 5 ahead.
        const float t = -position_.y / forward.y;
        if (t > 0.0f && t < 200.0f) {
            return position_ + forward * t;
        }
    }
    return position_ + forward * 5.0f;
}

std::optional<engine::Vec2> EditorCamera::ToScreen(const engine::Vec3& world, engine::Vec2 screenSize) const {
    const engine::Camera* camera = Get();
    if (!camera) {
        return std::nullopt;
    }
    auto point = camera->WorldToScreenPoint(world, screenSize);
    if (!point) {
        return std::nullopt;
    }
    return point->position;
}

} // namespace editor
