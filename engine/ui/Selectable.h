#pragma once

#include "engine/core/Component.h"

namespace engine {

// What buttons, toggles, sliders and input fields share: the interactable flag, pressing, and being the
// interface's selected element.
class Selectable : public Component {
public:
    static void Reflect();

    bool interactable = true;

    // Interactable, enabled and active in the scene.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // A press of the widget as a finished click: refused (false, and nothing happens) unless it is
    // interactable. A press selects the widget; each kind then does its own thing.
    virtual bool Press();
    bool IsSelected() const;
    void Select();

protected:
    Selectable() = default;
    void OnCreate() override;
};

} // namespace engine
