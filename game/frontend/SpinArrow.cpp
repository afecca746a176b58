/*
 * Finds which wheel segment the pointer stands at and pays the amount written in that segment's
 * name. The wheel sets isSpin when it stops; the next physics step compares turns, clears the flag
 * and passes the amount through AmountFix to SpinWheelCheck.
 */
#include "game/frontend/SpinArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "game/frontend/RadialLayout.h"
#include "game/frontend/SpinWheel.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Degrees between two turns, the short way round.
float TurnDistance(float a, float b) {
    // Turns of 350 and 10 differ by 340, and the smaller of 340 and 20 gives 20.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// The whole name must be a number that fits: "50" gives 50, while "50 coins", an empty name or an
// overflowing number gives none.
std::optional<int32_t> AmountOf(const std::string& name) {
    int32_t amount = 0;
    const char* end = name.data() + name.size();
    const auto [rest, error] = std::from_chars(name.data(), end, amount);
    if (error != std::errc() || rest != end || name.empty()) {
        return std::nullopt;
    }
    return amount;
}

} // namespace

void SpinArrow::Reflect() {
    engine::Reflection::Instance()
        .Register<SpinArrow>("SpinArrow")
        .Field("isSpin", &SpinArrow::isSpin, engine::FIELD_RUNTIME)
        .Operation("AmountFix", &SpinArrow::AmountFix);
}

SpinWheel* SpinArrow::Wheel() const {
    return GetWorld().FindComponent<SpinWheel>();
}

void SpinArrow::AmountFix(int32_t amount) {
    if (SpinWheel* wheel = Wheel()) {
        wheel->SpinWheelCheck(amount);
    } else {
        engine::Log().warn("SpinArrow on '{}': no wheel in the scene to pay {}", GetGameObject().Path(),
                           amount);
    }
}

void SpinArrow::OnPhysicsStep() {
    if (!isSpin) {
        return;
    }
    SpinWheel* wheel = Wheel();
    engine::GameObject* disc = wheel ? wheel->spin.Get() : nullptr;
    if (!disc) {
        return;
    }
    // Both turns are measured in the world, so the pointer and the segments compare directly even
    // though the disc has turned.
    const float pointer = RadialLayout::TurnOf(GetTransform());
    engine::GameObject* segment = nullptr;
    float nearest = 0.0f;
    for (engine::Transform* child : disc->GetTransform().Children()) {
        const float distance = TurnDistance(RadialLayout::TurnOf(*child), pointer);
        // Inactive segments cannot win. The first active one is taken whatever its distance, and
        // on a tie the earlier child stays.
        if (child->GetGameObject().ActiveSelf() && (!segment || distance < nearest)) {
            segment = &child->GetGameObject();
            nearest = distance;
        }
    }
    if (!segment) {
        // Nothing under the pointer yet: a later step may find a segment.
        return;
    }
    // Disarmed before paying, so the one segment at rest is paid once however many steps follow.
    isSpin = false;
    // The pointer is already disarmed here, so a badly named segment is logged once and not on
    // every step.
    const std::optional<int32_t> amount = AmountOf(segment->Name());
    if (!amount) {
        engine::Log().error("wheel segment '{}' is not named with its coin amount; nothing paid",
                            segment->Path());
        return;
    }
    AmountFix(*amount);
}
