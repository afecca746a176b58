#include "game/util/GameUtilTypes.h"

#include "engine/input/InputTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/util/AutoDisable.h"
#include "game/util/DelayRapeating.h"
#include "game/util/DisableAfterFirstTime.h"
#include "game/util/LifecycleEvents.h"
#include "game/util/OnTriggerEvents.h"
#include "game/util/OpenKeyBoard.h"
#include "game/util/WaitTimer.h"

void RegisterGameUtilTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The keyboard kinds and widget types come first, so the fields that name them read their codecs.
    engine::RegisterInputTypes();
    engine::RegisterUiTypes();
    DelayRapeating::Reflect();
    Utilities::AutoDisable::Reflect();
    LifecycleEvents::Reflect();
    OnTriggerEvents::Reflect();
    DisableAfterFirstTime::Reflect();
    OpenKeyBoard::Reflect();
    WaitTimer::Reflect();
}
