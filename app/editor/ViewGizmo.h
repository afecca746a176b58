#pragma once

#include "app/editor/EditorAction.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace editor {

class EditorCamera;
class SceneEditor;

// Handles drawn over the 3D view on the selected object: three arrows to move it along the world's axes
// (W), or three rings to turn it about them (E). The object follows the mouse while dragging; letting go
// makes the move one command. A click elsewhere in the view selects the object drawn nearest to it.
class ViewGizmo {
public:
    enum class Mode { Translate, Rotate };

    void Draw(SceneEditor& editor, const EditorCamera& camera, engine::Vec2 screenSize, const Later& later);
    Mode GetMode() const { return mode_; }

private:
    // The axis under the mouse, or -1.
    int HotAxis(const EditorCamera& camera, const engine::Vec3& center, float length, engine::Vec2 screenSize,
                engine::Vec2 mouse) const;
    void PickAt(SceneEditor& editor, const EditorCamera& camera, engine::Vec2 screenSize, engine::Vec2 mouse);

    Mode mode_ = Mode::Translate;
    int dragAxis_ = -1;
    engine::GameObject* dragged_ = nullptr;
    engine::Vec2 dragStart_{0.0f};
    engine::Vec3 startPosition_{0.0f};
    engine::Quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace editor
