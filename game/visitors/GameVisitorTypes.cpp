#include "game/visitors/GameVisitorTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/nav/NavTypes.h"
#include "game/floor/GameFloorTypes.h"
#include "game/visitors/AIController.h"

void RegisterGameVisitorTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // What the visitor refers to first, so its reference fields know their types' names.
    engine::RegisterNavTypes();
    engine::RegisterAnimTypes();
    RegisterGameFloorTypes();
    AIController::Reflect();
}
