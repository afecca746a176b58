/*
 * Keeps a list of the visible notices in order of appearance and positions them from it each late
 * frame. The layout first drops notices that were hidden or destroyed, then puts newly active
 * children at the front, then assigns positions. ShowAgain works by making a notice look new to
 * that pass.
 */
#include "game/ui/NoticeStack.h"

#include "engine/core/Transform.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void NoticeStack::Reflect() {
    engine::Reflection::Instance()
        .Register<NoticeStack>("NoticeStack")
        .Field("top", &NoticeStack::top)
        .Field("spacing", &NoticeStack::spacing);
}

void NoticeStack::ShowAgain(engine::GameObject& notice) {
    // Without this the layout would still know the notice and leave it at its old place.
    std::erase_if(shown_, [&notice](const engine::Ref<engine::GameObject>& n) { return n.Get() == &notice; });
    // Hidden and shown again, so its own timer (and sound) starts over; the next layout puts it on top.
    notice.SetActive(false);
    notice.SetActive(true);
}

void NoticeStack::OnLateFrame() {
    std::erase_if(shown_, [](const engine::Ref<engine::GameObject>& notice) {
        return !notice || !notice->ActiveSelf();
    });
    for (engine::Transform* child : GetGameObject().GetTransform().Children()) {
        engine::GameObject& notice = child->GetGameObject();
        const bool known =
            std::any_of(shown_.begin(), shown_.end(),
                        [&notice](const engine::Ref<engine::GameObject>& n) { return n.Get() == &notice; });
        if (notice.ActiveSelf() && !known) {
            // Each newcomer goes to the front, so of two notices first seen in the same frame the
            // later child ends on top.
            shown_.insert(shown_.begin(), engine::Ref<engine::GameObject>(&notice));
        }
    }
    float y = top;
    for (const engine::Ref<engine::GameObject>& notice : shown_) {
        if (auto* rect = notice->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition.y = y;
            // With top 120 and spacing 12, a first notice 80 high puts the second at 212. The
            // height is read each frame, so a resized notice moves those after it.
            y += rect->sizeDelta.y + spacing;
        }
    }
}
