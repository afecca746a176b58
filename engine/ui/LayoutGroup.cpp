/*
 * Lays out an object's direct children in a row or column by writing their rectangles, and
 * measures the length they need. Both passes use the same filter, so the measured length matches
 * what is placed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Children that are switched off, doomed or without a rectangle take no space. Only the child's
// own switch is tested, so a list under an inactive parent can still be arranged.
template <class Fn> void ForEachPlaced(const GameObject& list, Fn&& fn) {
    for (Transform* child : list.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (RectTransform* rt = o.GetComponent<RectTransform>(); rt && o.ActiveSelf() && !o.IsDoomed()) {
            fn(*rt);
        }
    }
}
} // namespace

void LayoutGroup::Reflect() {
    Reflection::Instance()
        .Register<LayoutGroup>("LayoutGroup")
        .Field("direction", &LayoutGroup::direction)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("padding", &LayoutGroup::padding)
        .Field("stretchAcross", &LayoutGroup::stretchAcross)
        .Operation("Arrange", &LayoutGroup::Arrange);
}

void LayoutGroup::Arrange() {
    const bool vertical = direction == LayoutDirection::Vertical;
    // Index of the axis along the list and of the one across it.
    const int along = vertical ? 1 : 0;
    const int across = 1 - along;
    float cursor = padding - Offset();
    ForEachPlaced(GetGameObject(), [&](RectTransform& rt) {
        // Pivot and anchors are overwritten so that each position is measured from the same
        // corner.
        rt.pivot = Vec2(0.0f);
        rt.anchorMin = Vec2(0.0f);
        rt.anchorMax = Vec2(0.0f);
        if (stretchAcross) {
            rt.anchorMax[across] = 1.0f;
            // With anchors at both edges the size is relative to the list: padding 10 gives -20,
            // leaving 10 on each side.
            rt.sizeDelta[across] = -2.0f * padding;
        }
        rt.anchoredPosition[across] = padding;
        rt.anchoredPosition[along] = cursor;
        // With padding 10, spacing 5, no offset and items 40 long, the items start at 10, 55 and
        // 100.
        cursor += rt.sizeDelta[along] + spacing;
    });
}

float LayoutGroup::ContentLength() const {
    const int along = direction == LayoutDirection::Vertical ? 1 : 0;
    float length = 2.0f * padding;
    int count = 0;
    ForEachPlaced(GetGameObject(), [&](RectTransform& rt) {
        length += rt.sizeDelta[along];
        ++count;
    });
    // Spacing lies only between items: three of 40 with spacing 5 and padding 10 need 150, and an
    // empty list needs 20.
    return count > 1 ? length + spacing * static_cast<float>(count - 1) : length;
}

} // namespace engine
