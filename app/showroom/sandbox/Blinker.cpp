/*
 * Activation and the Restart operation share one path: drop the sequence held in running_, zero
 * the count, start Blink afresh, so two sequences never toggle the lamp against each other.
 */
#include "app/showroom/sandbox/Blinker.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"

void Blinker::Reflect() {
    engine::Reflection::Instance()
        .Register<Blinker>("Blinker")
        .Field("lamp", &Blinker::lamp)
        .Field("interval", &Blinker::interval)
        .Field("blinks", &Blinker::blinks, engine::FIELD_RUNTIME)
        .Operation("Restart", &Blinker::Restart);
}

void Blinker::OnActivate() {
    Restart();
}

void Blinker::Restart() {
    StopSequence(running_);
    blinks = 0;
    running_ = StartSequence(Blink());
}

engine::Sequence Blinker::Blink() {
    const engine::WaitSeconds wait{interval};
    for (;;) {
        co_await wait;
        if (engine::GameObject* l = lamp.Get()) {
            l->SetActive(!l->ActiveSelf());
        }
        // Counts elapsed intervals, even with no lamp set; one off-and-on cycle adds 2.
        ++blinks;
    }
}
