#include "engine/platform/TextEntry.h"

#include "engine/input/OnScreenKeyboard.h"

#include <SDL.h>

namespace engine {

TextEntry::TextEntry(const OnScreenKeyboard& keyboard) : keyboard_(keyboard) {
    // SDL starts desktop text entry with its video system.
    SDL_StopTextInput();
}

void TextEntry::Sync() {
    const bool wanted = keyboard_.Active();
    if (wanted == open_) {
        return;
    }
    wanted ? SDL_StartTextInput() : SDL_StopTextInput();
    open_ = wanted;
}

} // namespace engine
