#include "game/core/GameCoreTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/core/Car.h"
#include "game/core/CarBase.h"
#include "game/core/DelegatesEventHandler.h"
#include "game/core/GameSettingsData.h"
#include "game/core/SecurityGuard.h"
#include "game/core/Shop.h"
#include "game/core/TyreData.h"

void RegisterGameCoreTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Records first: a list field takes its type name from the record registered before it.
    Car::Reflect();
    CarBase::Reflect();
    SecurityGuard::Reflect();
    Shop::Reflect();
    TyreData::Reflect();
    GameSettingsData::Reflect();
    // The sign's label reference names a widget type.
    engine::RegisterUiTypes();
    DelegatesEventHandler::Reflect();
}
