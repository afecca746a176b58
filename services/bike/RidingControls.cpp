/*
 * Answers whether a button of the riding set is held; an empty reference counts as released, so a
 * set without a brake button, for example, simply gives no brake input.
 */
#include "services/bike/RidingControls.h"

#include "engine/data/TypeBuilder.h"
#include "services/bike/HoldButton.h"

void RidingControls::Reflect() {
    engine::Reflection::Instance()
        .Register<RidingControls>("RidingControls")
        .Field("throttleButton", &RidingControls::throttleButton)
        .Field("brakeButton", &RidingControls::brakeButton)
        .Field("leftButton", &RidingControls::leftButton)
        .Field("rightButton", &RidingControls::rightButton);
}

bool RidingControls::Held(const engine::Ref<HoldButton>& button) {
    const HoldButton* b = button.Get();
    return b && b->IsHeld();
}
