/*
 * Registers the timer's references, end event and wait time by name, with ResetTimer as an
 * operation, so scene data that names them finds a match.
 */
#include "game/util/WaitTimer.h"

#include "engine/data/TypeBuilder.h"

void WaitTimer::Reflect() {
    engine::Reflection::Instance()
        .Register<WaitTimer>("WaitTimer")
        .Field("fillImage", &WaitTimer::fillImage)
        .Field("timerText", &WaitTimer::timerText)
        .Field("notification", &WaitTimer::notification)
        .Field("adLoading", &WaitTimer::adLoading)
        .Field("onTimerEnd", &WaitTimer::onTimerEnd)
        .Field("waitTime", &WaitTimer::waitTime)
        .Operation("ResetTimer", &WaitTimer::ResetTimer);
}
