#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

#include <optional>

namespace Utilities {

// Raises onDisable `delay` game seconds after each activation; deactivating first cancels that wait. It
// deactivates nothing itself: the designer binds what should happen, usually hiding this object.
class AutoDisable : public engine::Component {
public:
    static void Reflect();

    float delay = 0.0f;
    engine::ActionList onDisable;
    // Counts real seconds instead of game seconds: a camera shot lasts as long at any speed of play and still
    // ends while the game is paused.
    bool realTime = false;

    // Seconds (of the clock it counts) until onDisable is raised; 0 while nothing is waited for.
    double SecondsLeft() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Sequence WaitThenRaise();
    double Now() const;

    engine::SequenceHandle waiting_;
    // The time (of the clock it counts) the running wait ends at, while one runs.
    std::optional<double> endsAt_;
};

} // namespace Utilities
