/*
 * Derives the shade's visibility afresh from the panels each late frame, so whoever opens or
 * closes a panel need not tell it. An empty panel list counts as nothing open and hides the shade.
 */
#include "game/ui/ModalBackdrop.h"

#include "engine/data/TypeBuilder.h"

#include <algorithm>

void ModalBackdrop::Reflect() {
    engine::Reflection::Instance()
        .Register<ModalBackdrop>("ModalBackdrop")
        .Field("shade", &ModalBackdrop::shade)
        .Field("panels", &ModalBackdrop::panels);
}

void ModalBackdrop::OnLateFrame() {
    engine::GameObject* shadeObject = shade.Get();
    if (!shadeObject) {
        return;
    }
    const bool anyOpen =
        std::any_of(panels.begin(), panels.end(),
                    [](const engine::Ref<engine::GameObject>& p) { return p && p->ActiveInScene(); });
    // SetActive is called only on a change, not every frame.
    if (shadeObject->ActiveSelf() != anyOpen) {
        shadeObject->SetActive(anyOpen);
    }
}
