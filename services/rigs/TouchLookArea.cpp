#include "services/rigs/TouchLookArea.h"

#include "engine/data/TypeBuilder.h"

void TouchLookArea::Reflect() {
    engine::Reflection::Instance().Register<TouchLookArea>("TouchLookArea");
}

engine::Vec2 TouchLookArea::Delta() const {
    if (!IsHeld()) {
        return engine::Vec2(0.0f);
    }
    // In reference pixels, so a drag across the same share of the screen turns as far on every display.
    return Tracker().Delta(GetInput()) / CanvasScale();
}
