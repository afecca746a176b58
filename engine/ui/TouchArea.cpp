/*
 * Passes each pointer event on in two steps, the action list first and the code listeners after
 * it.
 */
#include "engine/ui/TouchArea.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Ui.h"

namespace engine {

void TouchArea::Reflect() {
    Reflection::Instance()
        .Register<TouchArea>("TouchArea")
        .Field("onPointerDown", &TouchArea::onPointerDown)
        .Field("onPointerUp", &TouchArea::onPointerUp)
        .Operation("PointerDown", &TouchArea::PointerDown)
        .Operation("PointerUp", &TouchArea::PointerUp);
}

void TouchArea::PointerDown() {
    onPointerDown.Invoke();
    down_.Raise();
}

void TouchArea::PointerUp() {
    onPointerUp.Invoke();
    up_.Raise();
}

void TouchArea::OnCreate() {
    // The Ui routes presses to this area, so it is made here if no widget has done so.
    GetWorld().System<Ui>();
}

} // namespace engine
