#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

// Hands the component moments to designers: creation, every activation, the first frame, every deactivation.
class LifecycleEvents : public engine::Component {
public:
    static void Reflect();

    engine::ActionList onAwake;
    engine::ActionList onEnable;
    engine::ActionList onStart;
    engine::ActionList onDisable;

protected:
    void OnCreate() override { onAwake.Invoke(); }
    void OnActivate() override { onEnable.Invoke(); }
    void OnFirstFrame() override { onStart.Invoke(); }
    void OnDeactivate() override { onDisable.Invoke(); }
};
