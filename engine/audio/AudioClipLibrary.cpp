/*
 * Maps clip names to the functions that make their samples, with each finished clip kept beside
 * its function. Find runs the function when the slot is still empty and then hands out shared
 * ownership; the table's own reference keeps the clip alive for the rest of the run. The table is
 * filled in without a lock, so calls must not overlap between threads.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/EffectClips.h"
#include "engine/audio/MusicClips.h"

#include <map>

namespace engine {

namespace {

using Recipe = std::vector<float> (*)();

// Each clip is made the first time it is asked for: a run that plays two sounds makes two.
struct Entry {
    Recipe recipe;
    AudioClipRef clip;
};

// A function-local static, so the table exists before the first lookup, however early that comes.
// std::less<> lets find take a string_view without building a std::string.
std::map<std::string, Entry, std::less<>>& Clips() {
    static std::map<std::string, Entry, std::less<>> clips = {
        {"Click", {effects::Click, nullptr}},
        {"Chime", {effects::Chime, nullptr}},
        {"WheelTick", {effects::WheelTick, nullptr}},
        {"WheelWin", {effects::WheelWin, nullptr}},
        {"Footstep", {effects::Footstep, nullptr}},
        {"DoorChime", {effects::DoorChime, nullptr}},
        {"Till", {effects::Till, nullptr}},
        {"TheftAlarm", {effects::TheftAlarm, nullptr}},
        {"GuardWhistle", {effects::GuardWhistle, nullptr}},
        {"BalloonPop", {effects::BalloonPop, nullptr}},
        {"Cry", {effects::Cry, nullptr}},
        {"BowDraw", {effects::BowDraw, nullptr}},
        {"ArrowLoose", {effects::ArrowLoose, nullptr}},
        {"ArrowThud", {effects::ArrowThud, nullptr}},
        {"EngineHum", {effects::EngineHum, nullptr}},
        {"EngineCommuter", {effects::EngineCommuter, nullptr}},
        {"EngineTourer", {effects::EngineTourer, nullptr}},
        {"EngineSport", {effects::EngineSport, nullptr}},
        {"MusicLoop", {music::Loop, nullptr}},
        {"MenuMusic", {music::Menu, nullptr}},
        {"ShowroomMusic", {music::Showroom, nullptr}},
        {"BalloonMusic", {music::Balloons, nullptr}},
    };
    return clips;
}

} // namespace

AudioClipRef AudioClipLibrary::Find(std::string_view name) {
    auto it = Clips().find(name);
    if (it == Clips().end()) {
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.clip) {
        // The table key becomes the clip's name, so a clip saved by name is found again under that
        // key.
        entry.clip = std::make_shared<const AudioClip>(it->first, entry.recipe());
    }
    return entry.clip;
}

// Sorted by name, as the map is; listing makes no clips.
std::vector<std::string> AudioClipLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Clips()) {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
