/*
 * Lists the key map's actions as rows and lets the player rebind them. A press on a row's button
 * calls Listen, which remembers the action and sets the key map capturing; OnFrame then waits for
 * a key, hands it to Rebind and reports the result. Capturing ends one frame later through
 * releaseCapture_. Fill rebuilds the rows after each change of state, so listening_ must hold its
 * new value before Fill is called.
 */
#include "game/ui/ControlsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/render/DebugLines.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameSpeed.h"
#include "services/bike/BikeController.h"
#include "services/rigs/RigInput.h"

#include <vector>

namespace {

constexpr float ROW_HEIGHT = 64.0f;
constexpr float ROW_GAP = 8.0f;
constexpr float COLUMN_GAP = 40.0f;
constexpr float FONT_SIZE = 26.0f;
constexpr const char* KEY_BUTTON_TEMPLATE = "UI_Button";

// Gives anchors and pivot the same zero corner, so that positions in all rows are measured alike;
// adds the RectTransform when the object has none.
void Place(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) {
        rect = object.AddComponent<engine::RectTransform>();
    }
    rect->anchorMin = rect->anchorMax = rect->pivot = engine::Vec2(0.0f);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

} // namespace

void ControlsPanel::Reflect() {
    engine::Reflection::Instance()
        .Register<ControlsPanel>("ControlsPanel")
        .Field("rows", &ControlsPanel::rows)
        .Field("message", &ControlsPanel::message)
        .Operation("ResetKeys", &ControlsPanel::ResetKeys);
}

void ControlsPanel::OnActivate() {
    // Every action is listed, also those of a rig or a bike the scene has not woken yet.
    engine::KeyMap& keys = GetWorld().System<engine::KeyMap>();
    // These run before Fill, which lists only what the key map knows by then, and run again at
    // each activation.
    RigInput::DefineKeys(keys);
    BikeController::DefineKeys(keys);
    GameSpeed::DefineKeys(keys);
    engine::DebugLines::DefineKeys(keys);
    listening_.clear();
    Say("Press the key beside an action, then the new key.");
    Fill();
}

// Closing the page while it waits for a key must end the capture here, since the delayed release
// in OnFrame belongs to a panel that is still active.
void ControlsPanel::OnDeactivate() {
    listening_.clear();
    releaseCapture_ = false;
    GetWorld().System<engine::KeyMap>().SetCapturing(false);
}

// Also drops a rebind in progress, and ends capturing at once because no key was taken that others
// could misread.
void ControlsPanel::ResetKeys() {
    GetWorld().System<engine::KeyMap>().ResetDefaults();
    listening_.clear();
    releaseCapture_ = false;
    GetWorld().System<engine::KeyMap>().SetCapturing(false);
    Say("Every key is back to its default.");
    Fill();
}

void ControlsPanel::Listen(const std::string& action) {
    listening_ = action;
    GetWorld().System<engine::KeyMap>().SetCapturing(true);
    // An action the key map does not know is shown by its raw name in place of a label.
    const engine::KeyMap::Action* found = GetWorld().System<engine::KeyMap>().Find(action);
    Say("Press the new key for \"" + (found ? found->label : action) + "\" (Escape cancels).");
    Fill();
}

void ControlsPanel::OnFrame() {
    // Released a frame after the key was taken, so nothing else reads it as its own.
    if (releaseCapture_) {
        releaseCapture_ = false;
        GetWorld().System<engine::KeyMap>().SetCapturing(false);
    }
    if (listening_.empty()) {
        return;
    }
    const engine::Input& input = GetWorld().System<engine::Input>();
    engine::KeyMap& keys = GetWorld().System<engine::KeyMap>();
    // When several keys go down in one frame, the first in the order of KeyNames is taken and the
    // rest are ignored.
    for (const auto& [key, name] : engine::KeyNames()) {
        if (!input.GetKeyDown(key)) {
            continue;
        }
        // Emptied before Fill runs below, so the row shows its key again instead of the prompt,
        // and the next frame does not take a second key for the same action.
        const std::string action = std::exchange(listening_, {});
        releaseCapture_ = true;
        if (key == engine::KeyCode::Escape) {
            Say("Nothing changed.");
        } else if (auto refused = keys.Rebind(action, key)) {
            Say(*refused + " Nothing changed.");
        } else {
            const engine::KeyMap::Action* found = keys.Find(action);
            Say("\"" + (found ? found->label : action) + "\" now uses " + engine::KeyMap::DisplayName(key) +
                ".");
        }
        Fill();
        return;
    }
}

void ControlsPanel::Fill() {
    engine::GameObject* container = rows.Get();
    if (!container) {
        return;
    }
    for (engine::Transform* child : container->GetTransform().Children()) {
        GetWorld().Destroy(child->GetGameObject());
    }
    const auto* area = container->GetComponent<engine::RectTransform>();
    const std::vector<engine::KeyMap::Action>& actions = GetWorld().System<engine::KeyMap>().Actions();
    // Two columns, the first one the longer.
    const size_t perColumn = (actions.size() + 1) / 2;
    // Half the container less half the gap: 800 wide gives 380 per column, with the second
    // starting at 420 and ending at 800. Without a RectTransform 800 is assumed.
    const float width = (area ? area->sizeDelta.x : 800.0f) / 2.0f - COLUMN_GAP / 2.0f;
    const engine::Ref<ControlsPanel> self(this);
    for (size_t i = 0; i < actions.size(); ++i) {
        const engine::KeyMap::Action& action = actions[i];
        const float x = i < perColumn ? 0.0f : width + COLUMN_GAP;
        // With 9 actions the first column takes 5, so index 5 starts the second column at y 0 and
        // index 7 sits at 2 * 72 = 144. An empty list never reaches this division by zero.
        const float y = static_cast<float>(i % perColumn) * (ROW_HEIGHT + ROW_GAP);
        engine::GameObject& name = GetWorld().CreateObject("Action", &container->GetTransform());
        Place(name, {x, y}, {width * 0.6f, ROW_HEIGHT});
        auto* label = name.AddComponent<engine::Text>();
        label->text = action.label;
        label->fontSize = FONT_SIZE;
        label->raycastTarget = false;

        engine::GameObject* button = GetWorld().System<engine::TemplateLibrary>().Instantiate(
            KEY_BUTTON_TEMPLATE, &container->GetTransform());
        if (button) {
            // The button starts at 62% of the column and fills the remaining 38%, leaving 2% clear
            // after the name.
            Place(*button, {x + width * 0.62f, y}, {width * 0.38f, ROW_HEIGHT});
            if (engine::Transform* caption = button->GetTransform().Find("Label")) {
                if (auto* text = caption->GetGameObject().GetComponent<engine::Text>()) {
                    text->text =
                        action.name == listening_ ? "Press a key…" : engine::KeyMap::DisplayName(action.key);
                    text->fontSize = FONT_SIZE;
                }
            }
            if (auto* press = button->GetComponent<engine::Button>()) {
                // The name is copied because action refers into the key map's own list, and the
                // press comes long after this loop; the Ref covers a panel that has gone by then.
                press->AddListener([self, name = action.name] {
                    if (ControlsPanel* panel = self.Get()) {
                        panel->Listen(name);
                    }
                });
            }
        }
    }
}

void ControlsPanel::Say(const std::string& text) {
    if (engine::Text* label = message.Get()) {
        label->text = text;
    }
}
