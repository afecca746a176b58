#include "game/frontend/RadialLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void RadialLayout::Reflect() {
    engine::Reflection::Instance()
        .Register<RadialLayout>("RadialLayout")
        .Field("radius", &RadialLayout::radius);
}

float RadialLayout::TurnOf(const engine::Transform& transform) {
    // Where the object's up points, seen down the z axis: a positive turn about z reads as that many degrees.
    const engine::Vec3 up = transform.Up();
    const float degrees = glm::degrees(std::atan2(-up.x, up.y));
    const float turn = std::fmod(degrees + 360.0f, 360.0f);
    return turn >= 360.0f ? 0.0f : turn;
}

void RadialLayout::OnLateFrame() {
    for (engine::Transform* child : GetTransform().Children()) {
        auto* rect = child->GetGameObject().GetComponent<engine::RectTransform>();
        if (!rect) {
            continue;
        }
        const float turn = glm::radians(TurnOf(*child));
        // Screen y grows downwards, so up is -y; each child is centred on its point of the circle.
        rect->anchorMin = rect->anchorMax = rect->pivot = engine::Vec2(0.5f);
        rect->anchoredPosition = {radius * std::sin(turn), -radius * std::cos(turn)};
    }
}
