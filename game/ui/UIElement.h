#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

// A touch area's inactivity timer. The press and release flags are shared by every UIElement, so the first
// release anywhere starts one timer, presses and releases during its wait are ignored, and the event fires
// delayAfterLastTouched seconds after that first release; the next press and release start again.
class UIElement : public engine::Component {
public:
    static constexpr float DEFAULT_DELAY = 120.0f;

    static void Reflect();

    // Process-wide: they survive scene changes.
    static inline bool isPointerDown = false;
    static inline bool isPointerUp = false;

    float delayAfterLastTouched = DEFAULT_DELAY;
    engine::ActionList onDelayAfterLastTouched;

    void OnPointerDown();
    void OnPointerUp();

protected:
    // The wait is made once; later changes of the delay do not apply.
    void OnCreate() override;
    // A timer that can no longer fire must not keep the shared flags set.
    void OnDeactivate() override;

private:
    engine::Sequence WaitForInactivity();
    void Clear();

    engine::SequenceHandle timer_;
    // This element's timer runs: it is the one that must clear the shared flags.
    bool timing_ = false;
    engine::WaitSeconds wait_;
};
