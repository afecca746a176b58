#include "game/floor/GameFloorTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/animation/GameAnimationTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/ConstructionController.h"
#include "game/floor/DoorHandler.h"
#include "game/floor/EnterVehicle.h"
#include "game/floor/GameManager.h"
#include "game/floor/GhostBase.h"
#include "game/floor/Money.h"
#include "game/floor/MoneyManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/floor/ObjectPool.h"
#include "game/floor/WardrobeLook.h"
#include "services/bike/BikeTypes.h"
#include "services/rigs/RigTypes.h"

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
    // The bike types first, so the entry trigger's controller reference knows its type's name.
    RegisterBikeTypes();
    EnterVehicle::Reflect();
    MoneyManager::Reflect();
    Money::Reflect();
    // Every bike carries its rider: a person dressed as the player, hands and feet put on the bike by IK.
    RegisterRigTypes();
    RegisterGameAnimationTypes();
    WardrobeLook::Reflect();
    // The records, materials and renderers before the placement types that hold them.
    RegisterGameCoreTypes();
    engine::RegisterRenderTypes();
    CarModel::Reflect();
    ObjectPlacer::Reflect();
    GhostBase::Reflect();
    ConstructionController::Reflect();
    BaseHandler::Reflect();
    GameManager::Reflect();
}
