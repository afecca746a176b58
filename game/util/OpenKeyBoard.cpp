/*
 * Registers the designer's keyboard kind and the OpenKeyboard operation, which opens the world's
 * on-screen keyboard with empty text and that kind.
 */
#include "game/util/OpenKeyBoard.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"

void OpenKeyBoard::Reflect() {
    engine::Reflection::Instance()
        .Register<OpenKeyBoard>("OpenKeyBoard")
        .Field("keyboardType", &OpenKeyBoard::keyboardType)
        .Operation("OpenKeyboard", &OpenKeyBoard::OpenKeyboard);
}

void OpenKeyBoard::OpenKeyboard() {
    GetWorld().System<engine::Input>().Keyboard().Open("", keyboardType);
}
