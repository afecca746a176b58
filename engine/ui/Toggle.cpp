/*
 * Stores an on/off state and notifies on real changes only; presses go through SetIsOn too.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/TypeBuilder.h"

namespace engine {

void Toggle::Reflect() {
    Reflection::Instance()
        .Register<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    // Stored first, so handlers that ask IsOn get the new state.
    isOn_ = on;
    onValueChanged.Invoke();
    listeners_.Raise(isOn_);
}

bool Toggle::Press() {
    // The base selects the widget before it flips.
    if (!Selectable::Press()) {
        return false;
    }
    SetIsOn(!isOn_);
    return true;
}

} // namespace engine
