#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Takes a group of widgets (its object's and everything below it) out of view and out of the pointer's reach
// without switching any of them off: nothing is deactivated, so the widgets and the components on them keep
// their state and run no activation or deactivation of their own. A camera shot hides the interface this way
// and gives it back as it was.
class CanvasGroup : public Component {
public:
    static void Reflect();

    bool visible = true;

    void SetVisible(bool shown) { visible = shown; }

    // The object carries an enabled group set to hide: it and everything below it are neither drawn nor hit.
    static bool Hides(const GameObject& object);
    // Active in the scene and in no hidden group: what the player can see and press.
    static bool Visible(const GameObject& object);
};

} // namespace engine
