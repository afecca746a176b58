#pragma once

#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's sounds, made in code the first time any is asked for: "Click" (an interface tap), "Chime" (a
// win), "WheelTick" (the reward wheel passing a segment), "EngineHum" and "MusicLoop" (both loop without a
// seam). The same clip object is handed out every time.
class AudioClipLibrary {
public:
    // Null for a name the library does not have; names are case-sensitive.
    static AudioClipRef Find(std::string_view name);
    static std::vector<std::string> Names();
};

} // namespace engine
