/*
 * Filters the trigger callbacks by the other object's tag and passes those that count on to the
 * designer's action lists. Enter and leave invoke theirs at once, while each staying call adds to
 * a timer that invokes the stay list when full and then starts from zero. A delay that is not
 * above 0 is logged at creation and silences the stay event alone.
 */
#include "game/util/OnTriggerEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Collider.h"

void OnTriggerEvents::Reflect() {
    engine::Reflection::Instance()
        .Register<OnTriggerEvents>("OnTriggerEvents")
        .Field("m_tag", &OnTriggerEvents::m_tag)
        .Field("delayOnStay", &OnTriggerEvents::delayOnStay)
        .Field("canUseOnTriggerStay", &OnTriggerEvents::canUseOnTriggerStay)
        .Field("onTriggerEnter", &OnTriggerEvents::onTriggerEnter)
        .Field("onTriggerStay", &OnTriggerEvents::onTriggerStay)
        .Field("onTriggerExit", &OnTriggerEvents::onTriggerExit)
        .Field("timer", &OnTriggerEvents::timer, engine::FIELD_RUNTIME);
}

void OnTriggerEvents::OnCreate() {
    if (canUseOnTriggerStay && !(delayOnStay > 0.0f)) {
        engine::Log().warn(
            "OnTriggerEvents on '{}': delayOnStay {} is not above 0; the stay event stays silent",
            GetGameObject().Path(), delayOnStay);
    }
}

bool OnTriggerEvents::Counts(const engine::Collider& other) const {
    return other.GetGameObject().CompareTag(m_tag);
}

void OnTriggerEvents::OnTriggerEntered(engine::Collider& other) {
    if (Counts(other)) {
        onTriggerEnter.Invoke();
    }
}

void OnTriggerEvents::OnTriggerStaying(engine::Collider& other) {
    // Only an editor binding counts: a list holds nothing else.
    if (!canUseOnTriggerStay || onTriggerStay.Empty() || !Counts(other) || !(delayOnStay > 0.0f)) {
        return;
    }
    // With the delay at 0.5, a step of 0.02 adds 0.04, so the thirteenth call fires. The check
    // above keeps zero out of the division.
    timer += static_cast<float>(GetWorld().GetTime().deltaTime) / delayOnStay;
    if (timer >= delayOnStay) {
        timer = 0.0f;
        onTriggerStay.Invoke();
    }
}

void OnTriggerEvents::OnTriggerLeft(engine::Collider& other) {
    if (!Counts(other)) {
        return;
    }
    onTriggerExit.Invoke();
    // One timer serves whatever is inside, so a counted object leaving restarts the wait for the
    // others too.
    if (timer > 0.0f) {
        timer = 0.0f;
    }
}
