/*
 * Turns the held pointer's offset from the stick's centre into a move vector, and draws the knob
 * from that same reading on each late frame, so what the player sees is what a caller of Value
 * gets. Both go through RangeInReferencePixels, which Value scales by the canvas to compare with
 * screen positions.
 */
#include "services/rigs/TouchJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

void TouchJoystick::Reflect() {
    engine::Reflection::Instance()
        .Register<TouchJoystick>("TouchJoystick")
        .Field("handle", &TouchJoystick::handle)
        .Field("range", &TouchJoystick::range)
        .Field("deadZone", &TouchJoystick::deadZone);
}

Vec2 TouchJoystick::Value() const {
    if (!IsHeld()) {
        return Vec2(0.0f);
    }
    const engine::UiRect rect = ScreenRect();
    const float reach = RangeInReferencePixels() * CanvasScale();
    const std::optional<Vec2> at = Tracker().Position(GetInput());
    // Written as a negated comparison so that a NaN reach is turned away along with zero, before
    // the division below.
    if (!at || !(reach > 0.0f)) {
        return Vec2(0.0f);
    }
    // Screen y grows downwards; pushing the stick up means forward.
    Vec2 offset = (*at - rect.Center()) / reach;
    offset.y = -offset.y;
    const float length = glm::length(offset);
    // A dead zone outside 0..0.95 would swallow the whole stick or none of it; keep it sane.
    const float dead = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.95f) : 0.0f;
    if (!(length > dead)) {
        return Vec2(0.0f);
    }
    // Stretches what lies beyond the dead zone over the full 0 to 1, so the reading starts from
    // zero instead of jumping: with a dead zone of 0.1, a length of 0.55 gives 0.45 / 0.9 = 0.5.
    // Past full range it stays at 1.
    const float scaled = std::min((length - dead) / (1.0f - dead), 1.0f);
    return offset * (scaled / length);
}

void TouchJoystick::OnLateFrame() {
    if (engine::RectTransform* knob = handle.Get()) {
        const Vec2 v = Value();
        // Takes back the flip made in Value, so the knob follows the pointer down the screen as
        // well as up.
        knob->anchoredPosition = Vec2(v.x, -v.y) * RangeInReferencePixels();
    }
}

void TouchJoystick::OnDeactivate() {
    PointerWidget::OnDeactivate();
    if (engine::RectTransform* knob = handle.Get()) {
        knob->anchoredPosition = Vec2(0.0f);
    }
}

float TouchJoystick::RangeInReferencePixels() const {
    if (std::isfinite(range) && range > 0.0f) {
        return range;
    }
    const auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
        return 0.0f;
    }
    // With no usable range set, a stick of 200 by 120 reaches 60.
    const Vec2 size = rect->Size(GetInput().ScreenSize());
    return 0.5f * std::min(size.x, size.y);
}
