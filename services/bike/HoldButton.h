#pragma once

#include "engine/core/Component.h"
#include "engine/core/MulticastEvent.h"
#include "engine/core/Ref.h"

namespace engine {
class TouchArea;
}

// An on-screen pedal or steering button that reads as held from the press to the release (a button clicks
// once; riding needs to know it is still down). Needs a TouchArea on its object. Several fingers on it hold
// it until the last one lets go.
class HoldButton : public engine::Component {
public:
    static void Reflect();

    bool IsHeld() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    bool AnyPointerDown() const;

    engine::Ref<engine::TouchArea> area_;
    int presses_ = 0;
    engine::ListenerId downListener_ = engine::NO_LISTENER;
    engine::ListenerId upListener_ = engine::NO_LISTENER;
};
