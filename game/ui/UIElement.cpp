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
    if (timer_) {
        StopSequence(timer_);
        Clear();
    }
}

void UIElement::OnPointerDown() {
    if (isPointerDown) {
        return;
    }
    isPointerDown = true;
    if (timer_) {
        // Its release came first; the release after this press starts the timer again.
        StopSequence(timer_);
        isPointerUp = false;
    }
}

void UIElement::OnPointerUp() {
    if (isPointerUp) {
        return;
    }
    isPointerUp = true;
    timer_ = StartSequence(WaitForInactivity());
    if (!timer_) {
        // Refused (this element is not in the scene): no timer may be left to clear the flag.
        isPointerUp = false;
    }
}

engine::Sequence UIElement::WaitForInactivity() {
    co_await wait_;
    if (isPointerUp) {
        onDelayAfterLastTouched.Invoke();
        Clear();
    }
}

void UIElement::Clear() {
    isPointerDown = false;
    isPointerUp = false;
}
