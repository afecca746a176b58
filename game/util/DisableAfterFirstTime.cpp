/*
 * Hides its object on activation once a stored flag is above 0, and sets that flag on the first
 * activation that finds it unset. The object therefore stays visible for that one activation,
 * unless Disable is called to hide it sooner.
 */
#include "game/util/DisableAfterFirstTime.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"

void DisableAfterFirstTime::Reflect() {
    engine::Reflection::Instance()
        .Register<DisableAfterFirstTime>("DisableAfterFirstTime")
        .Operation("Disable", &DisableAfterFirstTime::Disable);
}

void DisableAfterFirstTime::Disable() {
    GetWorld().System<engine::Preferences>().Store().SetInt(PP_FIRST_TIME, 1);
    GetGameObject().SetActive(false);
}

void DisableAfterFirstTime::OnActivate() {
    engine::PreferenceStore& store = GetWorld().System<engine::Preferences>().Store();
    if (store.GetInt(PP_FIRST_TIME) <= 0) {
        store.SetInt(PP_FIRST_TIME, 1);
    } else {
        GetGameObject().SetActive(false);
    }
}
