/*
 * The first call registers the UI, ads and purchase types and then the three components of this
 * module; a static flag makes later calls return at once.
 */
#include "game/monetisation/GameMonetisationTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/monetisation/AdmobManager.h"
#include "game/monetisation/AdsPersonlize.h"
#include "game/monetisation/IapPurchaseScript.h"
#include "services/ads/AdsTypes.h"
#include "services/iap/IapTypes.h"

void RegisterGameMonetisationTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterUiTypes();
    RegisterAdsTypes();
    RegisterIapTypes();
    AdsPersonlize::Reflect();
    AdmobManager::Reflect();
    IapPurchaseScript::Reflect();
}
