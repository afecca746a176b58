#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <optional>

namespace engine {
class Camera;
class GameObject;
class World;
} // namespace engine

namespace editor {

// The camera the editor looks through: an object of its own, kept across scene builds and above every scene
// camera, flown with the right mouse button held (drag to look, W A S D Q E to move, the wheel to go ahead).
// The game's cameras take over while the scene plays.
class EditorCamera {
public:
    static constexpr int PRIORITY = 1 << 30;

    // Starts where the scene's main camera looks from, if it has one.
    explicit EditorCamera(engine::World& world);
    ~EditorCamera();

    // Reads the mouse and keys from the editor's widgets (the current ImGui frame) when no panel has them.
    void Fly(double seconds);
    void SetActive(bool active);
    // Looks at a point from a few metres away.
    void Frame(const engine::Vec3& target);

    engine::Camera* Get() const;
    engine::Vec3 Position() const;
    engine::Vec3 Forward() const;
    // The point on the ground (y = 0) under the middle of the view, or a few metres ahead when it looks up.
    engine::Vec3 GroundAhead() const;
    // Where a world point shows on a screen of that size; nothing behind the camera.
    std::optional<engine::Vec2> ToScreen(const engine::Vec3& world, engine::Vec2 screenSize) const;

private:
    void Apply();

    engine::World& world_;
    engine::Ref<engine::GameObject> object_;
    engine::Vec3 position_{0.0f, 8.0f, -14.0f};
    float yaw_ = 0.0f;
    float pitch_ = 25.0f;
};

} // namespace editor
