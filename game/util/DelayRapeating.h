#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

// Raises onFinishDelay every `delay` seconds of game time, from creation until the first deactivation.
// Creation happens once, so a later activation does not bring it back: the component is then silent for good.
class DelayRapeating : public engine::Component {
public:
    static void Reflect();

    float delay = 3.0f;
    engine::ActionList onFinishDelay;
    float timer = 0.0f;

protected:
    void OnCreate() override;
    void OnDeactivate() override;

private:
    engine::Sequence Repeat();

    engine::SequenceHandle repeating_;
};
