#include "game/floor/GameFloorTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "game/floor/DoorHandler.h"
#include "game/floor/ObjectPool.h"

void RegisterGameFloorTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The collider types first, so the door's collider reference knows its type's name.
    engine::RegisterPhysicsTypes();
    DoorHandler::Reflect();
    ObjectPool::Reflect();
}
