#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Shows btn only while its condition holds, checked every frame while this object is in the scene: a
// rewarded ad can be shown, a bill is due, or the showroom is closed. With several flags set, the last one
// in that order decides.
class ActiveBasedOnCondition : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::GameObject> btn;
    bool isAdButton = false;
    bool isBillButton = false;
    // Shows btn while the showroom is closed.
    bool isShowroomOpen = false;
    // The last answer of the ad manager; kept while there is none.
    bool isAdAvailable = false;

protected:
    void OnFrame() override;
};
