#pragma once

#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's sounds, each made in code the first time it is asked for, the same clip object every time:
// - interface: "Click" (a tap), "Chime" (a reward), "WheelTick" (the wheel passing a segment), "WheelWin"
// (the
//   wheel stopping on a prize), "Cry" (the menu's character when tapped);
// - the showroom: "Footstep", "DoorChime" (the entrance), "Till" (a sale), "TheftAlarm", "GuardWhistle";
// - the balloon games: "BalloonPop";
// - loops without a seam: engines "EngineHum", "EngineCommuter", "EngineTourer", "EngineSport" (played faster
//   as the throttle opens), music "MusicLoop", "MenuMusic", "ShowroomMusic".
class AudioClipLibrary {
public:
    // Null for a name the library does not have; names are case-sensitive.
    static AudioClipRef Find(std::string_view name);
    static std::vector<std::string> Names();
};

} // namespace engine
