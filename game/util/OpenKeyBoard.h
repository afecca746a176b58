#pragma once

#include "engine/core/Component.h"
#include "engine/input/OnScreenKeyboard.h"

// Opens the on-screen keyboard of the kind the designer picked, from a bound button or event.
class OpenKeyBoard : public engine::Component {
public:
    static void Reflect();

    engine::KeyboardKind keyboardType = engine::KeyboardKind::Default;

    // Opens it with empty text; the answer is read by whatever asked for it.
    void OpenKeyboard();
};
