#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"

// A countdown display that scenes carry for the rest screen. This game never runs its countdown: the fields
// are scene data only, and ResetTimer (called when the player goes to sleep) leaves everything as it is.
class WaitTimer : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::RichText> timerText;
    engine::Ref<engine::GameObject> notification;
    engine::Ref<engine::GameObject> adLoading;
    engine::ActionList onTimerEnd;
    float waitTime = 0.0f;

    void ResetTimer() {}
};
