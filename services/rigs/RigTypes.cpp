#include "services/rigs/RigTypes.h"

#include "services/rigs/CharacterMotor.h"
#include "services/rigs/FirstPersonController.h"
#include "services/rigs/PersonAnimation.h"
#include "services/rigs/PersonFigure.h"
#include "services/rigs/ThirdPersonCamera.h"
#include "services/rigs/ThirdPersonUserControl.h"
#include "services/rigs/TouchJoystick.h"
#include "services/rigs/TouchLookArea.h"
#include "services/rigs/WalkingControls.h"

void RegisterRigTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Referenced types before those that refer to them (a reference field takes its type's name), and the
    // base before the two input components that take over its fields.
    TouchJoystick::Reflect();
    TouchLookArea::Reflect();
    WalkingControls::Reflect();
    CharacterMotor::Reflect();
    ThirdPersonCamera::Reflect();
    RigInput::Reflect();
    FirstPersonController::Reflect();
    ThirdPersonUserControl::Reflect();
    PersonAnimation::Reflect();
    PersonFigure::Reflect();
}
