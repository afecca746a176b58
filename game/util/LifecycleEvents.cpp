/*
 * Registers the component's four action lists by name with the reflection registry, so scene data
 * can bind actions to them.
 */
#include "game/util/LifecycleEvents.h"

#include "engine/data/TypeBuilder.h"

void LifecycleEvents::Reflect() {
    engine::Reflection::Instance()
        .Register<LifecycleEvents>("LifecycleEvents")
        .Field("onAwake", &LifecycleEvents::onAwake)
        .Field("onEnable", &LifecycleEvents::onEnable)
        .Field("onStart", &LifecycleEvents::onStart)
        .Field("onDisable", &LifecycleEvents::onDisable);
}
