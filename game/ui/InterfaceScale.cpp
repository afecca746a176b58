/*
 * Keeps the chosen interface size in the preferences and applies it to the listed panels every
 * frame. ScaleUp and ScaleDown only change the stored number. OnFrame reads it back, limits it per
 * panel through Fitted, and writes the panel's local scale and the label, so there is no cached
 * copy to keep in step.
 */
#include "game/ui/InterfaceScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

void InterfaceScale::Reflect() {
    engine::Reflection::Instance()
        .Register<InterfaceScale>("InterfaceScale")
        .Field("panels", &InterfaceScale::panels)
        .Field("label", &InterfaceScale::label)
        .Operation("ScaleUp", &InterfaceScale::ScaleUp)
        .Operation("ScaleDown", &InterfaceScale::ScaleDown);
}

float InterfaceScale::Stored() {
    const float scale = engine::Preferences::Current().GetFloat(PREF_KEY, 1.0f);
    // The finite test has to come first, because clamp passes NaN through. NaN and infinity both
    // read as 1.0, not as a bound.
    return std::isfinite(scale) ? std::clamp(scale, MIN_SCALE, MAX_SCALE) : 1.0f;
}

void InterfaceScale::Store(float scale) {
    engine::Preferences::Current().SetFloat(PREF_KEY, std::clamp(scale, MIN_SCALE, MAX_SCALE));
}

void InterfaceScale::ScaleUp() {
    // Store clamps the sum, so a step up at 2.0 gives 2.25 and is stored as 2.0 again.
    Store(Stored() + STEP);
}

void InterfaceScale::ScaleDown() {
    Store(Stored() - STEP);
}

float InterfaceScale::Fitted(float scale, engine::Vec2 panelSize, engine::Vec2 canvasSize) {
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes,
    // before they are used as divisors.
    if (!(panelSize.x > 0.0f) || !(panelSize.y > 0.0f)) {
        return scale;
    }
    // The tighter axis decides. An 1800x900 panel on a 1920x1080 canvas gives 0.96 * min(1.067,
    // 1.2) = 1.024, so a choice of 2.0 ends at 1.024 while 0.75 stays 0.75.
    const float fit = FIT_SHARE * std::min(canvasSize.x / panelSize.x, canvasSize.y / panelSize.y);
    // A panel that already fills the screen is not shrunk below its own size by the fit, only by the choice.
    return std::min(scale, std::max(fit, std::min(scale, 1.0f)));
}

void InterfaceScale::OnFrame() {
    const float scale = Stored();
    const engine::Vec2 screen = GetWorld().System<engine::Input>().ScreenSize();
    const engine::Vec2 canvas = engine::RectTransform::CanvasSize(screen);
    for (const engine::Ref<engine::GameObject>& ref : panels) {
        engine::GameObject* panel = ref.Get();
        if (!panel || !panel->ActiveInScene()) {
            continue;
        }
        const auto* rect = panel->GetComponent<engine::RectTransform>();
        // A panel without a RectTransform passes a zero size, for which Fitted returns the chosen
        // scale unlimited.
        const float s = Fitted(scale, rect ? rect->Size(screen) : engine::Vec2(0.0f), canvas);
        panel->GetTransform().SetLocalScale({s, s, 1.0f});
    }
    if (engine::Text* text = label.Get()) {
        text->text = std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + " %";
    }
}
