/*
 * Connects the game-wide showroom events of DelegatesManager to the events and the label of one
 * object. The boolean switches choose which global events the component subscribes to on
 * activation; each reaction then raises a matching local event or, for the name, rewrites the
 * label. Subscription ids are held per event and given back on deactivation or destruction. The
 * label is looked up in OnCreate, so that has to run before a name change can show.
 */
#include "game/core/DelegatesEventHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"

void DelegatesEventHandler::Reflect() {
    engine::Reflection::Instance()
        .Register<DelegatesEventHandler>("DelegatesEventHandler")
        .Field("canSetShowroomName", &DelegatesEventHandler::canSetShowroomName)
        .Field("isShowroomPurchased", &DelegatesEventHandler::isShowroomPurchased)
        .Field("isShowroomOpen", &DelegatesEventHandler::isShowroomOpen)
        .Field("isShowroomSideUpgrade", &DelegatesEventHandler::isShowroomSideUpgrade)
        .Field("isShowroomUpperUprade", &DelegatesEventHandler::isShowroomUpperUprade)
        .Field("tryPlaceCarBase", &DelegatesEventHandler::tryPlaceCarBase)
        .Field("onShowroomPurchased", &DelegatesEventHandler::onShowroomPurchased)
        .Field("onShowroomOpen", &DelegatesEventHandler::onShowroomOpen)
        .Field("onShowroomClose", &DelegatesEventHandler::onShowroomClose)
        .Field("onSideUpgrade", &DelegatesEventHandler::onSideUpgrade)
        .Field("onUpperUpgrade", &DelegatesEventHandler::onUpperUpgrade)
        .Field("validCarBasePlacement", &DelegatesEventHandler::validCarBasePlacement)
        .Field("invalidCarBasePlacement", &DelegatesEventHandler::invalidCarBasePlacement)
        .Field("text", &DelegatesEventHandler::text, engine::FIELD_RUNTIME)
        .Operation("ChangeShowroomName", &DelegatesEventHandler::ChangeShowroomName)
        .Operation("OnPurchasedShowroom", &DelegatesEventHandler::OnPurchasedShowroom)
        .Operation("OnShowroomSideUpgrade", &DelegatesEventHandler::OnShowroomSideUpgrade)
        .Operation("OnShowroomUpperUpgrade", &DelegatesEventHandler::OnShowroomUpperUpgrade)
        .Operation("TryPlaceCarBase", &DelegatesEventHandler::TryPlaceCarBase)
        .Operation("IsShowroomOpen", &DelegatesEventHandler::IsShowroomOpen);
}

DelegatesEventHandler::~DelegatesEventHandler() {
    // Normally done on deactivation; this covers a component freed without its last moments.
    StopListening();
}

template <class Event, class Reaction>
void DelegatesEventHandler::Listen(Event& event, uint64_t& id, Reaction reaction) {
    // Drops an earlier subscription held in the same id first, so a repeated activation does not
    // make the reaction run twice per event.
    event.Unsubscribe(id);
    // A raise walks the list it started with, so it may still reach a handler that has just gone.
    id = event.Subscribe([self = engine::Ref<DelegatesEventHandler>(this), reaction](auto... args) {
        // The argument list follows the event, so the same template serves the name reaction
        // without arguments and the others with a bool.
        if (DelegatesEventHandler* handler = self.Get()) {
            (handler->*reaction)(args...);
        }
    });
}

// The switches are read here only: changing one while the component is active takes no effect
// until the next activation.
void DelegatesEventHandler::OnActivate() {
    if (canSetShowroomName) {
        Listen(DelegatesManager::onChangedShowroomName, nameId_, &DelegatesEventHandler::ChangeShowroomName);
        // Whoever announced the name before this sign woke up has already spoken; ask again.
        DelegatesManager::ShowroomNameChanged();
    }
    // Unlike the name, nothing is asked for again here or in the cases below, so this method does
    // not catch up on events raised while the component was inactive.
    if (isShowroomPurchased) {
        Listen(DelegatesManager::onPurchasedShowroom, purchasedId_,
               &DelegatesEventHandler::OnPurchasedShowroom);
    }
    if (isShowroomOpen) {
        Listen(DelegatesManager::isShowroomOpen, openId_, &DelegatesEventHandler::IsShowroomOpen);
    }
    if (isShowroomSideUpgrade) {
        Listen(DelegatesManager::onShowroomSideUpgrade, sideUpgradeId_,
               &DelegatesEventHandler::OnShowroomSideUpgrade);
    }
    if (isShowroomUpperUprade) {
        Listen(DelegatesManager::onShowroomUpperUpgrade, upperUpgradeId_,
               &DelegatesEventHandler::OnShowroomUpperUpgrade);
    }
    if (tryPlaceCarBase) {
        Listen(DelegatesManager::onTryPlacingCarBase, placementId_, &DelegatesEventHandler::TryPlaceCarBase);
    }
}

void DelegatesEventHandler::OnDeactivate() {
    StopListening();
}

// Releases all six ids whatever the switches say now, so a switch turned off since activation
// leaves no subscription behind. Each id is set to 0 as it is given back, so the destructor's call
// after a deactivation does not hand in an old id again.
void DelegatesEventHandler::StopListening() {
    DelegatesManager::onChangedShowroomName.Unsubscribe(std::exchange(nameId_, 0));
    DelegatesManager::onPurchasedShowroom.Unsubscribe(std::exchange(purchasedId_, 0));
    DelegatesManager::isShowroomOpen.Unsubscribe(std::exchange(openId_, 0));
    DelegatesManager::onShowroomSideUpgrade.Unsubscribe(std::exchange(sideUpgradeId_, 0));
    DelegatesManager::onShowroomUpperUpgrade.Unsubscribe(std::exchange(upperUpgradeId_, 0));
    DelegatesManager::onTryPlacingCarBase.Unsubscribe(std::exchange(placementId_, 0));
}

void DelegatesEventHandler::OnCreate() {
    // Only a component that shows the name needs a label, so the others are spared the search and
    // the warning.
    if (canSetShowroomName) {
        text = GetGameObject().GetComponent<engine::Text>();
        if (!text) {
            engine::Log().warn("DelegatesEventHandler on '{}': no text label here to show the showroom name",
                               GetGameObject().Path());
        }
    }
}

void DelegatesEventHandler::ChangeShowroomName() {
    // The event brings no name, so the current one is fetched from the settings. Without a label
    // the call does nothing, which keeps the object usable after the warning in OnCreate.
    if (engine::Text* label = text.Get()) {
        label->text = GameSettingsData::Instance().ShowroomName();
    }
}

void DelegatesEventHandler::OnPurchasedShowroom(bool isPurchased) {
    // Only a true value is passed on; false raises nothing, and the two upgrade reactions below
    // follow the same rule.
    if (isPurchased) {
        onShowroomPurchased.Invoke();
    }
}

void DelegatesEventHandler::OnShowroomSideUpgrade(bool isUpgrade) {
    if (isUpgrade) {
        onSideUpgrade.Invoke();
    }
}

void DelegatesEventHandler::OnShowroomUpperUpgrade(bool isUpgrade) {
    if (isUpgrade) {
        onUpperUpgrade.Invoke();
    }
}

// Here both outcomes matter: each report raises exactly one of the two events, valid or invalid.
void DelegatesEventHandler::TryPlaceCarBase(bool isValid) {
    (isValid ? validCarBasePlacement : invalidCarBasePlacement).Invoke();
}

// The registry's own listener, called ahead of this one, has already set its open flag.
void DelegatesEventHandler::IsShowroomOpen(bool isOpen) {
    (isOpen ? onShowroomOpen : onShowroomClose).Invoke();
}
