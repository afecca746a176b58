/*
 * Reads a clip reference from JSON: null clears it, a string is looked up by name in
 * AudioClipLibrary, and anything else is an error.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipLibrary.h"

namespace engine {

bool JsonCodec<AudioClipRef>::Read(AudioClipRef& clip, const Json& j, const ReadContext&,
                                   std::string& error) {
    if (j.is_null()) {
        clip.reset();
        return true;
    }
    if (!j.is_string()) {
        error = "expected an audio clip name or null";
        return false;
    }
    AudioClipRef found = AudioClipLibrary::Find(j.get<std::string>());
    if (!found) {
        // Listing the known names lets a misspelt one be corrected from the message alone.
        std::string known;
        for (const std::string& name : AudioClipLibrary::Names()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        error = "no audio clip named '" + j.get<std::string>() + "' (there are " + known + ")";
        return false;
    }
    // Assigned only on success, so a failed read leaves the previous clip in place.
    clip = std::move(found);
    return true;
}

} // namespace engine
