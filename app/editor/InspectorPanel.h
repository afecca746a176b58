#pragma once

#include "app/editor/EditorAction.h"
#include "app/editor/FieldEditor.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class GameObject;
}

namespace editor {

class SceneEditor;

// The selected object's name, activity, tag, layer and placement, then every designer field of each of its
// components through the reflection registry. A drag shows its effect at once and becomes one command when
// the mouse lets go; a value that does not fit is refused with the reason.
class InspectorPanel {
public:
    void Draw(SceneEditor& editor, const PickLists& picks, const Later& later);

private:
    void DrawObject(SceneEditor& editor, engine::GameObject& object, const Later& later);
    void DrawComponents(SceneEditor& editor, engine::GameObject& object, const PickLists& picks,
                        const Later& later);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    const engine::GameObject* shown_ = nullptr;
    // Euler angles as the designer drags them, so a drag never flips to another set of the same turn.
    engine::Vec3 euler_{0.0f};
    bool rotating_ = false;
};

} // namespace editor
