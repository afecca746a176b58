/*
 * Counts presses and releases reported by the TouchArea and reads as held while the count is above
 * zero. Because a release can go missing, the count is checked against the real pointer state and
 * cleared on deactivation.
 */
#include "services/bike/HoldButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/TouchArea.h"

void HoldButton::Reflect() {
    engine::Reflection::Instance()
        .Register<HoldButton>("HoldButton")
        .Field("presses", &HoldButton::presses_, engine::FIELD_RUNTIME);
}

bool HoldButton::IsHeld() const {
    // The pointers are asked here as well, since the count may be stale until OnFrame next runs.
    return presses_ > 0 && IsActiveAndEnabled() && AnyPointerDown();
}

void HoldButton::OnCreate() {
    auto* area = GetGameObject().GetComponent<engine::TouchArea>();
    if (!area) {
        engine::Log().warn("{}: a HoldButton needs a TouchArea on its object; it will not respond",
                           GetGameObject().Path());
        return;
    }
    area_ = area;
    downListener_ = area->AddDownListener([this] { ++presses_; });
    // A release can arrive after the count was reset; going below zero would make the next press
    // read as not held.
    upListener_ = area->AddUpListener([this] { presses_ = presses_ > 0 ? presses_ - 1 : 0; });
}

void HoldButton::OnFrame() {
    // A release the touch area never passed on (it was switched off mid-press) must not leave the button
    // stuck down: with no pointer down at all, nothing holds it.
    if (!AnyPointerDown()) {
        presses_ = 0;
    }
}

void HoldButton::OnDeactivate() {
    presses_ = 0;
}

void HoldButton::OnDestroyed() {
    // Both listeners capture this component, so they must not outlive it. The area may already be
    // gone.
    if (engine::TouchArea* area = area_.Get()) {
        area->RemoveDownListener(downListener_);
        area->RemoveUpListener(upListener_);
    }
}

bool HoldButton::AnyPointerDown() const {
    const engine::Input& input = GetWorld().System<engine::Input>();
    if (input.GetPointerButton(engine::PointerButton::Left)) {
        return true;
    }
    for (const engine::Touch& t : input.Touches()) {
        // A touch can still be listed in the frame it ends, so its phase decides.
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) {
            return true;
        }
    }
    return false;
}
