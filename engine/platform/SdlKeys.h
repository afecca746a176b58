#pragma once

#include "engine/input/KeyCode.h"

#include <SDL_scancode.h>
#include <optional>

namespace engine {

// Keys by their place on the keyboard, not the letter printed on them, so WASD walks on every layout. The
// phone's Home and Menu keys come from the consumer keys that Android sends through SDL (AC Home, Menu),
// its Back key reads as Escape. Keys the game does not know give nothing.
std::optional<KeyCode> KeyFromScancode(SDL_Scancode scancode);

} // namespace engine
