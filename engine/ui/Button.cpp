/*
 * Runs a button's action list and then its code listeners, but only when the base class accepts
 * the press; a refused press reaches neither.
 */
#include "engine/ui/Button.h"

#include "engine/data/TypeBuilder.h"

namespace engine {

void Button::Reflect() {
    Reflection::Instance()
        .Register<Button>("Button")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Operation("Press", &Button::Press);
}

bool Button::Press() {
    if (!Selectable::Press()) {
        return false;
    }
    onClick.Invoke();
    listeners_.Raise();
    return true;
}

} // namespace engine
