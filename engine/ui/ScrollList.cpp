/*
 * Keeps a scroll distance between zero and the overflow of the content, and clamps it again
 * whenever the layout asks for its offset.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollList::Reflect() {
    Reflection::Instance()
        .Register<ScrollList>("ScrollList")
        .Base<LayoutGroup>()
        .Field("scroll", &ScrollList::scroll_, FIELD_RUNTIME)
        .Operation("SetScroll", &ScrollList::SetScroll);
}

void ScrollList::SetScroll(float distance) {
    // NaN is caught first, since clamp would hand it back and it would stay in scroll_.
    scroll_ = std::isnan(distance) ? 0.0f : std::clamp(distance, 0.0f, MaxScroll());
}

float ScrollList::MaxScroll() const {
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) {
        return 0.0f;
    }
    const Vec2 window = rt->Size(GetWorld().System<Ui>().ScreenSize());
    const float view = direction == LayoutDirection::Vertical ? window.y : window.x;
    // Content of 1000 in a window of 600 gives 400; content of 500 gives 0, never a negative upper
    // bound.
    return std::max(0.0f, ContentLength() - view);
}

float ScrollList::Offset() {
    // Entries may have gone since the last scroll; the window never runs past the end.
    SetScroll(scroll_);
    return scroll_;
}

} // namespace engine
