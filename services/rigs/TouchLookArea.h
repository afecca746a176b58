#pragma once

#include "engine/core/Math.h"
#include "services/rigs/PointerWidget.h"

// The on-screen look area: dragging across it turns the view. Needs a TouchArea and a RectTransform on its
// object; an area without a picture is invisible and still catches the pointer.
class TouchLookArea : public PointerWidget {
public:
    static void Reflect();

    // Reference pixels dragged this frame (x right, y down); zero while not held.
    engine::Vec2 Delta() const;
};
