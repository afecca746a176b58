#include "game/frontend/GameFrontendTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/frontend/ActiveSelectedPlayer.h"
#include "game/frontend/FirstTimeLoading.h"
#include "game/frontend/LanguageHelper.h"
#include "game/frontend/LoadingSync.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuPlayer.h"
#include "game/frontend/MusicAndSoundVolume.h"
#include "game/frontend/OnClickPlay.h"

void RegisterGameFrontendTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The label, animation and audio source references name engine types.
    engine::RegisterUiTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    LanguageHelper::Reflect();
    MusicAndSoundVolume::Reflect();
    MainMenu::Reflect();
    MenuPlayer::Reflect();
    ActiveSelectedPlayer::Reflect();
    FirstTimeLoading::Reflect();
    LoadingSync::Reflect();
    OnClickPlay::Reflect();
}
