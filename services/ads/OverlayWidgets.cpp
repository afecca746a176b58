/*
 * Edits the parts of an overlay by path: each helper finds the part below the given root, then the
 * component it needs, and leaves things alone if either lookup comes back empty.
 */
#include "services/ads/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace overlay {

void SetText(engine::Transform& root, const std::string& path, const std::string& text) {
    if (engine::Transform* part = root.Find(path)) {
        if (auto* label = part->GetGameObject().GetComponent<engine::Text>()) {
            label->text = text;
        }
    }
}

void Show(engine::Transform& root, const std::string& path, bool shown) {
    if (engine::Transform* part = root.Find(path)) {
        part->GetGameObject().SetActive(shown);
    }
}

// Adds to the button's listeners and removes none, so wire each part once per overlay.
void OnPress(engine::Transform& root, const std::string& path, std::function<void()> action) {
    if (engine::Transform* part = root.Find(path)) {
        if (auto* button = part->GetGameObject().GetComponent<engine::Button>()) {
            button->AddListener(std::move(action));
        }
    }
}

} // namespace overlay
