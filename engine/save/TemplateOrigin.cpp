/*
 * Tags an object with the template it came from and finds the nearest tagged ancestor.
 */
#include "engine/save/TemplateOrigin.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"

namespace engine {

void TemplateOrigin::Register() {
    Reflection::Instance()
        .Register<TemplateOrigin>("TemplateOrigin")
        .Field("templateName", &TemplateOrigin::templateName, FIELD_RUNTIME);
}

void TemplateOrigin::Mark(GameObject& root, const std::string& templateName) {
    // Reuses an origin already there, so marking a copied instance again renames it instead of
    // adding a second component.
    auto* origin = root.GetComponent<TemplateOrigin>();
    if (!origin) {
        origin = root.AddComponent<TemplateOrigin>();
    }
    origin->templateName = templateName;
}

GameObject* TemplateOrigin::InstanceAbove(const GameObject& object) {
    // Starts at the parent: an instance root never finds itself.
    for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<TemplateOrigin>()) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

} // namespace engine
