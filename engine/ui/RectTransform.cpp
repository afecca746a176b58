#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// An object's rectangle in its own units, and how those units map onto the canvas: canvas = offset + scale *
// p.
struct Placement {
    UiRect rect;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
};

Placement PlacementOf(const GameObject& object, Vec2 canvasSize) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        return {canvas->RootRect(canvasSize)};
    }
    const Transform* parent = object.GetTransform().Parent();
    Placement p =
        parent ? PlacementOf(parent->GetGameObject(), canvasSize) : Placement{{Vec2(0.0f), canvasSize}};
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) {
        return p;
    }
    const UiRect& parentRect = p.rect;
    const Vec2 anchorLo = parentRect.min + parentRect.size * rt->anchorMin;
    const Vec2 anchorSpan = parentRect.size * (rt->anchorMax - rt->anchorMin);
    const Vec2 size = anchorSpan + rt->sizeDelta;
    const Vec2 pivotAt = anchorLo + anchorSpan * rt->pivot + rt->anchoredPosition;
    const Vec3& s3 = object.GetTransform().LocalScale();
    const Vec2 scale{s3.x, s3.y};
    // Scaling about the pivot: p' = pivot + scale * (p - pivot), folded into the mapping.
    p.offset += p.scale * (pivotAt - scale * pivotAt);
    p.scale *= scale;
    p.rect = {pivotAt - size * rt->pivot, size};
    return p;
}

UiRect Map(const Placement& p) {
    const Vec2 a = p.offset + p.scale * p.rect.min;
    const Vec2 b = p.offset + p.scale * p.rect.Max();
    // A negative scale mirrors the widget; the rectangle stays the same area.
    return {glm::min(a, b), glm::abs(b - a)};
}

} // namespace

void RectTransform::Reflect() {
    Reflection::Instance()
        .Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

Vec2 RectTransform::CanvasSize(Vec2 screenSize) {
    return {screenSize.x / CanvasScale(screenSize), REFERENCE_SIZE.y};
}

float RectTransform::CanvasScale(Vec2 screenSize) {
    // A minimised window has no height; the reference scale keeps every rectangle finite.
    return screenSize.y > 0.0f ? screenSize.y / REFERENCE_SIZE.y : 1.0f;
}

Vec2 RectTransform::Size(Vec2 screenSize) const {
    return PlacementOf(GetGameObject(), CanvasSize(screenSize)).rect.size;
}

UiRect RectTransform::CanvasRect(Vec2 screenSize) const {
    return Map(PlacementOf(GetGameObject(), CanvasSize(screenSize)));
}

UiRect RectTransform::ScreenRect(Vec2 screenSize) const {
    const UiRect r = CanvasRect(screenSize);
    const float s = CanvasScale(screenSize);
    return {r.min * s, r.size * s};
}

} // namespace engine
