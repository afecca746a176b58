/*
 * Calls the registration functions of the engine, the services, the sandbox components and the
 * game, one group after another. It does its work on the first call and returns at once on later
 * ones, so several callers may ask for it without registering a type twice.
 */
#include "app/showroom/TypeRegistry.h"

#include "app/showroom/sandbox/Blinker.h"
#include "app/showroom/sandbox/DemoControls.h"
#include "app/showroom/sandbox/Spinner.h"
#include "app/showroom/sandbox/VisitCounter.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/animation/GameAnimationTypes.h"
#include "game/balloons/GameBalloonTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/floor/GameFloorTypes.h"
#include "game/frontend/GameFrontendTypes.h"
#include "game/monetisation/GameMonetisationTypes.h"
#include "game/ui/GameUiTypes.h"
#include "game/util/GameUtilTypes.h"
#include "game/visitors/GameVisitorTypes.h"
#include "services/ads/AdsTypes.h"
#include "services/bike/BikeTypes.h"
#include "services/iap/IapTypes.h"
#include "services/rigs/RigTypes.h"

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the registrations run, so a call made from inside one of them would return
    // instead of starting the list again.
    done = true;
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterNavTypes();
    engine::RegisterAnimTypes();
    engine::RegisterTweenTypes();
    engine::RegisterInputTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    RegisterRigTypes();
    RegisterBikeTypes();
    RegisterAdsTypes();
    RegisterIapTypes();
    // The sandbox components have no group function, so each one is reflected by its own call. A
    // new one needs its line here.
    Spinner::Reflect();
    Blinker::Reflect();
    DemoControls::Reflect();
    VisitCounter::Reflect();
    // The game's groups come after the engine and service groups; a new group has to be added to
    // this list by hand.
    RegisterGameCoreTypes();
    RegisterGameUtilTypes();
    RegisterGameFloorTypes();
    RegisterGameUiTypes();
    RegisterGameVisitorTypes();
    RegisterGameAnimationTypes();
    RegisterGameFrontendTypes();
    RegisterGameBalloonTypes();
    RegisterGameMonetisationTypes();
}
