#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/DelegatesManager.h"

#include <cstdint>
#include <vector>

// Drops a cash pickup at one of its spots when cash runs out, and tells the player to go and find it. One
// pickup at a time: while one is out, cash reaching zero again drops nothing.
//
// It lives with the floor rather than with the other cash code because it shows the interface's findCash
// notice.
class MoneyManager : public engine::Component {
public:
    static void Reflect();

    // The pickups, each with a Money component and a trigger volume; one is out while its object is active.
    std::vector<engine::Ref<engine::GameObject>> moneyItems;

    void SetMoney();

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    MulticastEvent<void()>::ListenerId cashZero_ = MulticastEvent<void()>::NO_LISTENER;
};
