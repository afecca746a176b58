/*
 * Registers both component types once; the static flag turns later calls into no-ops.
 */
#include "services/ads/AdsTypes.h"

#include "services/ads/AdOverlay.h"
#include "services/ads/NetworkStatus.h"

void RegisterAdsTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    AdOverlay::Reflect();
    NetworkStatus::Reflect();
}
