#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Switches a lamp on and off from a timed sequence; stops when its object is switched off.
class Blinker : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::GameObject> lamp;
    float interval = 0.5f;
    int blinks = 0;

    void Restart();

protected:
    void OnActivate() override;

private:
    engine::Sequence Blink();
    engine::SequenceHandle running_;
};
