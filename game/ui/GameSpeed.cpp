/*
 * Turns key presses and SetSpeed calls into the world's game speed and shows the result on the
 * HUD. Changes go through SetSpeed, which checks the index, remembers what a pause should return
 * to and calls Apply to write the speed. OnFrame reads the keys first and then redraws the buttons
 * and label from index, so a key press shows in the same frame.
 */
#include "game/ui/GameSpeed.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

// The accent of things the player can use, on the speed in force.
constexpr engine::Color CHOSEN_COLOR{0.95f, 0.62f, 0.15f, 1.0f};
constexpr const char* PAUSE_ACTION = "TogglePause";
// Position is the speed index: OnFrame hands it straight to SetSpeed, so this order must match
// SPEEDS and SPEED_NAMES. A missing entry would still compile and leave a null name.
constexpr std::array<const char*, GameSpeed::SPEEDS.size()> SPEED_ACTIONS{"SpeedPaused", "Speed1x", "Speed2x",
                                                                          "Speed4x"};
constexpr std::array<const char*, GameSpeed::SPEEDS.size()> SPEED_NAMES{"Paused", "1×", "2×", "4×"};

// An action with no key bound shows as "?".
std::string KeyLabel(const engine::KeyMap& keys, const char* action) {
    const auto key = keys.KeyOf(action);
    return key ? engine::KeyMap::DisplayName(*key) : std::string("?");
}

} // namespace

void GameSpeed::Reflect() {
    engine::Reflection::Instance()
        .Register<GameSpeed>("GameSpeed")
        .Field("buttons", &GameSpeed::buttons)
        .Field("label", &GameSpeed::label)
        .Field("index", &GameSpeed::index, engine::FIELD_RUNTIME)
        .Operation("SetSpeed", &GameSpeed::SetSpeed)
        .Operation("TogglePause", &GameSpeed::TogglePause);
}

void GameSpeed::OnCreate() {
    DefineKeys(GetWorld().System<engine::KeyMap>());
}

void GameSpeed::DefineKeys(engine::KeyMap& keys) {
    keys.Define(PAUSE_ACTION, "Pause or resume", engine::KeyCode::Space);
    keys.Define(SPEED_ACTIONS[0], "Pause", engine::KeyCode::Digit1);
    keys.Define(SPEED_ACTIONS[1], "Normal speed", engine::KeyCode::Digit2);
    keys.Define(SPEED_ACTIONS[2], "Double speed", engine::KeyCode::Digit3);
    keys.Define(SPEED_ACTIONS[3], "Fourfold speed", engine::KeyCode::Digit4);
}

// OnDeactivate resets the world's speed but not index, so activating again brings back the speed
// that was chosen.
void GameSpeed::OnActivate() {
    Apply();
}

void GameSpeed::OnDeactivate() {
    GetWorld().GetTime().gameSpeed = 1.0;
}

void GameSpeed::SetSpeed(int32_t speedIndex) {
    if (speedIndex < 0 || static_cast<size_t>(speedIndex) >= SPEEDS.size()) {
        engine::Log().error("GameSpeed on '{}': speed {} refused; it must be 0 to {}", GetGameObject().Path(),
                            speedIndex, SPEEDS.size() - 1);
        return;
    }
    // resumeIndex_ never becomes PAUSED, so TogglePause can always leave a pause. From index 3,
    // SetSpeed(0) stores 3 and the next toggle returns to it; a second SetSpeed(0) while paused
    // matches neither branch and keeps the 3.
    if (speedIndex != PAUSED) {
        resumeIndex_ = speedIndex;
    } else if (index != PAUSED) {
        resumeIndex_ = index;
    }
    index = speedIndex;
    Apply();
}

void GameSpeed::TogglePause() {
    SetSpeed(index == PAUSED ? resumeIndex_ : PAUSED);
}

// index is used unchecked here, so code that sets the field directly must keep it within 0 to 3.
void GameSpeed::Apply() {
    GetWorld().GetTime().gameSpeed = SPEEDS[static_cast<size_t>(index)];
    engine::Log().debug("game speed {}", SPEED_NAMES[static_cast<size_t>(index)]);
}

void GameSpeed::OnFrame() {
    const engine::Input& input = GetWorld().System<engine::Input>();
    const engine::KeyMap& keys = GetWorld().System<engine::KeyMap>();
    // Digits typed into a price are the price, not a speed.
    if (!input.Keyboard().Active()) {
        if (keys.Pressed(input, PAUSE_ACTION)) {
            TogglePause();
        }
        // When several keys go down in one frame, each is applied in turn and the highest speed
        // wins.
        for (size_t i = 0; i < SPEED_ACTIONS.size(); ++i) {
            if (keys.Pressed(input, SPEED_ACTIONS[i])) {
                SetSpeed(static_cast<int32_t>(i));
            }
        }
    }
    // Tinted rather than selected: the interface's selection belongs to the field being typed into.
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        auto* image = button ? button->GetGameObject().GetComponent<engine::Image>() : nullptr;
        if (image) {
            if (i >= looks_.size()) {
                // The colour must be stored before the tint below, or the accent would be kept as
                // the button's own colour.
                looks_.resize(i + 1, image->color);
            }
            image->color = static_cast<int32_t>(i) == index ? CHOSEN_COLOR : looks_[i];
        }
    }
    if (engine::Text* text = label.Get()) {
        const auto shown = static_cast<size_t>(index);
        // At index 2 with no pause key bound this reads "Speed 2× [?]".
        text->text = (index == PAUSED ? std::string("Paused") : std::string("Speed ") + SPEED_NAMES[shown]) +
                     " [" + KeyLabel(keys, PAUSE_ACTION) + "]";
    }
}
