/*
 * Passes on the readings of the move stick and the look area unchanged, so a rig can ask one
 * component for both; a reference that is not set reads as zero, so either control may be left
 * out.
 */
#include "services/rigs/WalkingControls.h"

#include "engine/data/TypeBuilder.h"
#include "services/rigs/TouchJoystick.h"
#include "services/rigs/TouchLookArea.h"

void WalkingControls::Reflect() {
    engine::Reflection::Instance()
        .Register<WalkingControls>("WalkingControls")
        .Field("moveStick", &WalkingControls::moveStick)
        .Field("lookArea", &WalkingControls::lookArea);
}

engine::Vec2 WalkingControls::Move() const {
    const TouchJoystick* stick = moveStick.Get();
    return stick ? stick->Value() : engine::Vec2(0.0f);
}

engine::Vec2 WalkingControls::Look() const {
    const TouchLookArea* area = lookArea.Get();
    return area ? area->Delta() : engine::Vec2(0.0f);
}
