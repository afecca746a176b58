#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"
#include "game/core/DelegatesManager.h"

#include <string>

namespace engine {
class Text;
}

// Turns the showroom events a designer picks into action lists (show the sign, open the extension's walls,
// warn about a bad placement) or into the showroom name on this object's sign (its text label, `text`).
class DelegatesEventHandler : public engine::Component {
public:
    static void Reflect();

    bool canSetShowroomName = false;
    bool isShowroomPurchased = false;
    bool isShowroomOpen = false;
    bool isShowroomSideUpgrade = false;
    bool isShowroomUpperUprade = false;
    bool tryPlaceCarBase = false;
    engine::ActionList onShowroomPurchased;
    engine::ActionList onShowroomOpen;
    engine::ActionList onShowroomClose;
    engine::ActionList onSideUpgrade;
    engine::ActionList onUpperUpgrade;
    engine::ActionList validCarBasePlacement;
    engine::ActionList invalidCarBasePlacement;
    // The label on this object that shows the showroom name; found at creation.
    engine::Ref<engine::Text> text;

    ~DelegatesEventHandler() override;

    void ChangeShowroomName();
    void OnPurchasedShowroom(bool isPurchased);
    void OnShowroomSideUpgrade(bool isUpgrade);
    void OnShowroomUpperUpgrade(bool isUpgrade);
    void TryPlaceCarBase(bool isValid);
    void IsShowroomOpen(bool isOpen);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    template <class Event, class Reaction> void Listen(Event& event, uint64_t& id, Reaction reaction);
    void StopListening();

    // What this component subscribed, so it unsubscribes exactly that even if a flag changed meanwhile.
    uint64_t nameId_ = 0;
    uint64_t purchasedId_ = 0;
    uint64_t openId_ = 0;
    uint64_t sideUpgradeId_ = 0;
    uint64_t upperUpgradeId_ = 0;
    uint64_t placementId_ = 0;
};
