#pragma once

#include "engine/core/Component.h"
#include "engine/core/MulticastEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"
#include "services/rigs/PointerTracker.h"

namespace engine {
class Input;
class TouchArea;
} // namespace engine

// Base of the on-screen controls that follow the pointer pressing them (the move stick, the look area). It
// needs a TouchArea and a RectTransform on its object: the touch area tells of the press and the release, the
// tracker follows the pointer in between.
class PointerWidget : public engine::Component {
public:
    bool IsHeld() const;

protected:
    void OnCreate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    const PointerTracker& Tracker() const { return tracker_; }
    engine::Input& GetInput() const;
    engine::UiRect ScreenRect() const;
    // Screen pixels per reference pixel.
    float CanvasScale() const;

private:
    void Pressed();
    void Released();

    PointerTracker tracker_;
    engine::Ref<engine::TouchArea> area_;
    engine::ListenerId downListener_ = engine::NO_LISTENER;
    engine::ListenerId upListener_ = engine::NO_LISTENER;
};
