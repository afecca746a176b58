/*
 * Calls Reflect on each listed interface component, so that one call to RegisterGameUiTypes puts
 * them all in the reflection registry. A static flag makes the pass run once per process, and
 * later calls return at once. The tween types are registered partway through the list, so moving a
 * component across that line changes which names are available when it is reflected.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/tween/TweenTypes.h"
#include "game/ui/ActiveBasedOnCondition.h"
#include "game/ui/CheckCondition.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/CountdownText.h"
#include "game/ui/DayClock.h"
#include "game/ui/DaySummary.h"
#include "game/ui/DaylightCycle.h"
#include "game/ui/FinancePanel.h"
#include "game/ui/GUIManage.h"
#include "game/ui/GameSpeed.h"
#include "game/ui/InterfaceScale.h"
#include "game/ui/KeyHintText.h"
#include "game/ui/ModalBackdrop.h"
#include "game/ui/NoticeStack.h"
#include "game/ui/OfferInfo.h"
#include "game/ui/SelectedButton.h"
#include "game/ui/ShowInUI.h"
#include "game/ui/SleepFader.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UIElement.h"

void RegisterGameUiTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the registrations, so a nested call made while they run returns at once instead
    // of starting the list again.
    done = true;
    SleepFader::Reflect();
    // The easing curves first, so the hint's ease field reads its names.
    engine::RegisterTweenTypes();
    Tutorial::Reflect();
    UIElement::Reflect();
    SelectedButton::Reflect();
    GameSpeed::Reflect();
    DayClock::Reflect();
    DaylightCycle::Reflect();
    FinancePanel::Reflect();
    DaySummary::Reflect();
    OfferInfo::Reflect();
    ControlsPanel::Reflect();
    KeyHintText::Reflect();
    CountdownText::Reflect();
    InterfaceScale::Reflect();
    ActiveBasedOnCondition::Reflect();
    CheckCondition::Reflect();
    NoticeStack::Reflect();
    ModalBackdrop::Reflect();
    ShowInUI::Reflect();
    GUIManage::Reflect();
}
