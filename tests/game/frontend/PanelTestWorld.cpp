/*
 * Builds one panel template on first use and gives tests access to it by path. Open() sets the
 * clock before it activates the panel, so the panel wakes at the wanted time. The lookups go
 * through Find(), which reports a wrong path as a failure.
 */
#include "tests/game/frontend/PanelTestWorld.h"

#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/GameFrontendTypes.h"

#include <gtest/gtest.h>

PanelTestWorld::PanelTestWorld(std::string templateName) : templateName_(std::move(templateName)) {
    RegisterGameFrontendTypes();
}

engine::PreferenceStore& PanelTestWorld::Store() {
    return GetWorld().System<engine::Preferences>().Store();
}

engine::GameObject& PanelTestWorld::Panel() {
    // Building waits for the first use, so a test can fill the store beforehand; later calls
    // return the same panel.
    if (!panel_) {
        panel_ = &Build(R"({"name": "Panel", "template": ")" + templateName_ + R"("})");
    }
    return *panel_;
}

void PanelTestWorld::Open(const engine::DateTime& at) {
    GetWorld().GetClock().Set(at);
    Panel().SetActive(true);
}

engine::GameObject& PanelTestWorld::Find(const std::string& path) {
    engine::Transform* found = Panel().GetTransform().Find(path);
    if (!found) {
        ADD_FAILURE() << "no " << path << " in " << templateName_;
        // The panel stands in for the missing object, so callers always get a valid reference.
        return Panel();
    }
    return found->GetGameObject();
}

std::string PanelTestWorld::TextAt(const std::string& path) {
    const engine::Text* text = Find(path).GetComponent<engine::Text>();
    return text ? text->text : "<no label at " + path + ">";
}

bool PanelTestWorld::Shown(const std::string& path) {
    // One inactive object anywhere on the way up is enough to hide the target.
    for (engine::Transform* t = &Find(path).GetTransform(); t; t = t->Parent()) {
        if (!t->GetGameObject().ActiveSelf()) {
            return false;
        }
    }
    return true;
}

bool PanelTestWorld::Interactable(const std::string& path) {
    const engine::Button* button = Find(path).GetComponent<engine::Button>();
    return button && button->IsInteractable();
}

bool PanelTestWorld::Tap(const std::string& path) {
    engine::Button* button = Find(path).GetComponent<engine::Button>();
    return button && button->Press();
}
