#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// What images and labels share: a colour, and whether the widget catches the pointer. A widget that catches
// the pointer hands presses to the nearest button, toggle, slider, input field or touch area on its object or
// above it, and hides whatever lies under it.
class Graphic : public Component {
public:
    static void Reflect();

    Color color = Color::White();
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

} // namespace engine
