/*
 * Reads an integer preference when CheckConditionFunction is called and invokes one of two action
 * lists by its sign.
 */
#include "game/ui/CheckCondition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"

void CheckCondition::Reflect() {
    engine::Reflection::Instance()
        .Register<CheckCondition>("CheckCondition")
        .Field("prefName", &CheckCondition::prefName)
        .Field("onConditionFalse", &CheckCondition::onConditionFalse)
        .Field("onConditionTrue", &CheckCondition::onConditionTrue)
        .Operation("CheckConditionFunction", &CheckCondition::CheckConditionFunction);
}

void CheckCondition::CheckConditionFunction() {
    // The warning does not stop the call: the lookup still runs and one of the lists is invoked.
    if (prefName.empty()) {
        engine::Log().warn("CheckCondition '{}': prefName is empty; it reads as an absent flag",
                           GetGameObject().Path());
    }
    // Read anew at each call, so 1 or 5 runs the true list and -1 the false one.
    if (GetWorld().System<engine::Preferences>().Store().GetInt(prefName, 0) > 0) {
        onConditionTrue.Invoke();
    } else {
        onConditionFalse.Invoke();
    }
}
