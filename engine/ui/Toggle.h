#pragma once

#include "engine/core/MulticastEvent.h"
#include "engine/data/ActionList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. Every change through SetIsOn (or a press, which flips it) runs the designer's action list
// and then the code listeners with the new state; setting the state it already has runs nothing.
class Toggle : public Selectable {
public:
    static void Reflect();

    ActionList onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    // For restoring a stored state without running the handlers.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    ListenerId AddListener(std::function<void(bool)> listener) {
        return listeners_.Subscribe(std::move(listener));
    }
    bool RemoveListener(ListenerId id) { return listeners_.Unsubscribe(id); }

    bool Press() override;

private:
    bool isOn_ = false;
    MulticastEvent<void(bool)> listeners_;
};

} // namespace engine
