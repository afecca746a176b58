#pragma once

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

#include <string>

// One of the menu's shipped panel templates, built closed as the menu scene places it, with the store and
// the clock at hand. Paths are below the panel ("WinPanel/Card/Amount").
class PanelTestWorld : public engine::TestWorld {
protected:
    explicit PanelTestWorld(std::string templateName);

    engine::PreferenceStore& Store();
    engine::GameObject& Panel();
    // The panel as the player opens it from the menu, at the given local time.
    void Open(const engine::DateTime& at);
    void Open() { Open(GetWorld().GetClock().Now()); }
    void Close() { Panel().SetActive(false); }

    engine::GameObject& Find(const std::string& path);
    std::string TextAt(const std::string& path);
    // Active in the scene: itself and every parent up to the panel.
    bool Shown(const std::string& path);
    bool Interactable(const std::string& path);
    // Presses the button at the path as a finished tap; false when it refused.
    bool Tap(const std::string& path);

private:
    std::string templateName_;
    engine::GameObject* panel_ = nullptr;
};
