#include "game/ui/UIElement.h"

#include "engine/data/TypeBuilder.h"

void UIElement::Reflect() {
    engine::Reflection::Instance()
        .Register<UIElement>("UIElement")
        .Field("delayAfterLastTouched", &UIElement::delayAfterLastTouched)
        .Field("onDelayAfterLastTouched", &UIElement::onDelayAfterLastTouched)
        .Operation("OnPointerDown", &UIElement::OnPointerDown)
        .Operation("OnPointerUp", &UIElement::OnPointerUp);
}

void UIElement::OnCreate() {
    wait_ = engine::WaitSeconds{delayAfterLastTouched};
}

void UIElement::OnDeactivate() {
    // The engine has already stopped the timer when the object left the scene; the flag says it was ours.
    if (timing_) {
        StopSequence(timer_);
        timing_ = false;
        Clear();
    }
}

void UIElement::OnPointerDown() {
    if (isPointerDown) {
        return;
    }
    isPointerDown = true;
    if (timing_) {
        // Its release came first; the release after this press starts the timer again.
        StopSequence(timer_);
        timing_ = false;
        isPointerUp = false;
    }
}

void UIElement::OnPointerUp() {
    if (isPointerUp) {
        return;
    }
    isPointerUp = true;
    timer_ = StartSequence(WaitForInactivity());
    timing_ = static_cast<bool>(timer_);
    if (!timing_) {
        // Refused (this element is not in the scene): no timer would ever clear the flag.
        isPointerUp = false;
    }
}

engine::Sequence UIElement::WaitForInactivity() {
    co_await wait_;
    timing_ = false;
    if (isPointerUp) {
        onDelayAfterLastTouched.Invoke();
        Clear();
    }
}

void UIElement::Clear() {
    isPointerDown = false;
    isPointerUp = false;
}
