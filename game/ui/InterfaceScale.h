#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The player's interface size, 75 % to 200 % in steps of 25 %, stored under PREF_KEY and applied at once to
// the panels it lists, each scaled about its pivot and never past what fits the screen (a 1800-wide panel
// stops short of the screen's edges). The HUD's bars keep their size: at 16:9 they already fill the width.
class InterfaceScale : public engine::Component {
public:
    static constexpr const char* PREF_KEY = "InterfaceScale";
    static constexpr float MIN_SCALE = 0.75f;
    static constexpr float MAX_SCALE = 2.0f;
    static constexpr float STEP = 0.25f;
    // Share of the screen a scaled panel may take at most.
    static constexpr float FIT_SHARE = 0.96f;

    static void Reflect();

    std::vector<engine::Ref<engine::GameObject>> panels;
    // Says the size in force ("125 %").
    engine::Ref<engine::Text> label;

    // The stored size, within the bounds (a stored value outside them reads as the nearest bound).
    static float Stored();
    void ScaleUp();
    void ScaleDown();
    // The scale a panel of that size gets on a canvas of that size.
    static float Fitted(float scale, engine::Vec2 panelSize, engine::Vec2 canvasSize);

protected:
    void OnFrame() override;

private:
    void Store(float scale);
};
