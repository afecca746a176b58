#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

#include <string>

// Raises designer events when an object tagged m_tag enters, stays in or leaves this object's trigger volume.
//
// The stay progress grows by step / delayOnStay and fires on reaching delayOnStay, so the stay event comes
// every delayOnStay² seconds of contact (every 0.25 s with the default 0.5). Scenes are tuned to that.
class OnTriggerEvents : public engine::Component {
public:
    static void Reflect();

    std::string m_tag;
    float delayOnStay = 0.5f;
    bool canUseOnTriggerStay = false;
    engine::ActionList onTriggerEnter;
    engine::ActionList onTriggerStay;
    engine::ActionList onTriggerExit;
    float timer = 0.0f;

protected:
    void OnCreate() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerStaying(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    bool Counts(const engine::Collider& other) const;
};
