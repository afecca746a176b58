#pragma once

#include "engine/core/Component.h"

#include <cstdint>

// A cash pickup: the player's character walking into its trigger volume collects it.
class Money : public engine::Component {
public:
    static constexpr int32_t AMOUNT = 1000;

    static void Reflect();

protected:
    void OnTriggerEntered(engine::Collider& other) override;
};
