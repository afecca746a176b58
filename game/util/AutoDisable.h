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

    // Game seconds until onDisable is raised; 0 while nothing is waited for.
    double SecondsLeft() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Sequence WaitThenRaise();

    engine::SequenceHandle waiting_;
    // The game time the running wait ends at, while one runs.
    std::optional<double> endsAt_;
};

} // namespace Utilities
