/*
 * Keeps the widget system's list of canvases in step with which ones are active, and works out the
 * rectangle each lays its widgets out in.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace engine {

void Canvas::Reflect() {
    Reflection::Instance()
        .Register<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("worldSpace", &Canvas::worldSpace);
}

UiRect Canvas::RootRect(Vec2 canvasSize) const {
    if (!worldSpace) {
        return {Vec2(0.0f), canvasSize};
    }
    // Without a rectangle of its own, a world-space canvas has zero size.
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    const Vec2 size = rt ? rt->sizeDelta : Vec2(0.0f);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    // Places the pivot at the origin: a 200 by 100 canvas with a centred pivot starts at (-100,
    // -50).
    return {-size * pivot, size};
}

void Canvas::OnCreate() {
    // The widget system has to exist before the first click can be routed.
    GetWorld().System<Ui>();
}

void Canvas::OnActivate() {
    GetWorld().System<Ui>().Canvases().Add(*this);
}

void Canvas::OnDeactivate() {
    GetWorld().System<Ui>().Canvases().Remove(*this);
}

} // namespace engine
