/*
 * Ties a touch area's press and release events to a pointer tracker. The listeners are added on
 * creation and removed on destruction, so they also fire while the widget is disabled, and Pressed
 * checks for that itself. Derived controls read the followed pointer through the tracker.
 */
#include "services/rigs/PointerWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchArea.h"

bool PointerWidget::IsHeld() const {
    return IsActiveAndEnabled() && tracker_.Held(GetInput());
}

void PointerWidget::OnCreate() {
    auto* area = GetGameObject().GetComponent<engine::TouchArea>();
    if (!area) {
        engine::Log().warn("{}: an on-screen control needs a TouchArea on its object; it will not respond",
                           GetGameObject().Path());
        // With no area, area_ stays empty and OnDestroyed has no listeners to remove.
        return;
    }
    area_ = area;
    downListener_ = area->AddDownListener([this] { Pressed(); });
    upListener_ = area->AddUpListener([this] { Released(); });
}

void PointerWidget::OnDeactivate() {
    // Forgetting the pointer here means a finger still down when the widget is enabled again does
    // not resume its old drag.
    tracker_.Release();
}

void PointerWidget::OnDestroyed() {
    // The touch area may outlive this component; its listeners must not call into a dead one.
    if (engine::TouchArea* area = area_.Get()) {
        area->RemoveDownListener(downListener_);
        area->RemoveUpListener(upListener_);
    }
}

engine::Input& PointerWidget::GetInput() const {
    return GetWorld().System<engine::Input>();
}

engine::UiRect PointerWidget::ScreenRect() const {
    const auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->ScreenRect(GetInput().ScreenSize()) : engine::UiRect{};
}

float PointerWidget::CanvasScale() const {
    return engine::RectTransform::CanvasScale(GetInput().ScreenSize());
}

void PointerWidget::Pressed() {
    if (IsActiveAndEnabled()) {
        tracker_.Begin(GetInput(), ScreenRect());
    }
}

void PointerWidget::Released() {
    // The release may come from another finger, so the followed pointer is dropped only once it is
    // itself no longer down.
    if (!tracker_.Held(GetInput())) {
        tracker_.Release();
    }
}
