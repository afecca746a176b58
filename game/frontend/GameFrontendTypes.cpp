#include "game/frontend/GameFrontendTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/frontend/LanguageHelper.h"
#include "game/frontend/MusicAndSoundVolume.h"

void RegisterGameFrontendTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The label and audio source references name engine types.
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    LanguageHelper::Reflect();
    MusicAndSoundVolume::Reflect();
}
