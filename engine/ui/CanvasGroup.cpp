/*
 * Decides whether an object is shown by looking for a hiding group on it and on each of its
 * ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeBuilder.h"

namespace engine {

void CanvasGroup::Reflect() {
    Reflection::Instance()
        .Register<CanvasGroup>("CanvasGroup")
        .Field("visible", &CanvasGroup::visible)
        .Operation("SetVisible", &CanvasGroup::SetVisible);
}

bool CanvasGroup::Hides(const GameObject& object) {
    const auto* group = object.GetComponent<CanvasGroup>();
    // A disabled group hides nothing, whatever its flag says.
    return group && !group->visible && group->Enabled();
}

bool CanvasGroup::Visible(const GameObject& object) {
    if (!object.ActiveInScene()) {
        return false;
    }
    // Starts at the object itself, so its own group counts, and one hiding ancestor is enough.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (Hides(t->GetGameObject())) {
            return false;
        }
    }
    return true;
}

} // namespace engine
