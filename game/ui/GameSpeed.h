#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class KeyMap;
class Button;
class Text;
} // namespace engine

// The player's speed of play: paused, 1x, 2x or 4x, from the HUD's speed buttons and from keys (Space pauses
// and resumes, 1 to 4 pick a button, all remappable). It sets the world's game speed only, never the time
// scale, so the interface's pause and the speed leave each other alone: a game paused by the interface
// resumes at the speed it had. Leaving the scene puts the speed back to 1x.
class GameSpeed : public engine::Component {
public:
    static constexpr std::array<double, 4> SPEEDS{0.0, 1.0, 2.0, 4.0};
    static constexpr int32_t PAUSED = 0;
    static constexpr int32_t NORMAL = 1;

    static void Reflect();
    // The speed actions of the key map, with their default keys.
    static void DefineKeys(engine::KeyMap& keys);

    // One per entry of SPEEDS, in that order; the chosen one is tinted in the accent colour.
    std::vector<engine::Ref<engine::Button>> buttons;
    // Says the speed in force and the keys that change it.
    engine::Ref<engine::Text> label;
    int32_t index = NORMAL;

    // Out-of-range indexes are refused (logged).
    void SetSpeed(int32_t speedIndex);
    // Pauses, or resumes at the speed chosen before the pause.
    void TogglePause();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void Apply();
    int32_t resumeIndex_ = NORMAL;
    // Each button's own colour, to go back to when another speed is chosen.
    std::vector<engine::Color> looks_;
};
