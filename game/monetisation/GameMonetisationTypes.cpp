#include "game/monetisation/GameMonetisationTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/monetisation/AdsPersonlize.h"

void RegisterGameMonetisationTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterUiTypes();
    AdsPersonlize::Reflect();
}
