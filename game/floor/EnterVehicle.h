#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BikeController;

// The get-on trigger of the player's ride: while the player's character stands in it, the registry knows
// which ride and exit spot are meant and the interface offers the get-on button.
class EnterVehicle : public engine::Component {
public:
    static void Reflect();

    // Found among this object and its parents at creation.
    engine::Ref<BikeController> rccv3;
    // Where the player stands after getting off.
    engine::Ref<engine::GameObject> exitPosition;

protected:
    void OnCreate() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    // The player's character, not the ride itself (nor anything carried on it).
    bool IsPlayer(const engine::Collider& other) const;
};
