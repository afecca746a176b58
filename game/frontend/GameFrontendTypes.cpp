/*
 * Registers the engine's type groups first and then the front-end components one by one, in an
 * order that puts a named type before the type that names it. A static flag makes a repeated call
 * return at once. A new component needs its own Reflect call here, placed after the types its
 * fields refer to.
 */
#include "game/frontend/GameFrontendTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/frontend/ActiveSelectedPlayer.h"
#include "game/frontend/FirstTimeLoading.h"
#include "game/frontend/LanguageChooser.h"
#include "game/frontend/LanguageHelper.h"
#include "game/frontend/LoadingSync.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuPlayer.h"
#include "game/frontend/MusicAndSoundVolume.h"
#include "game/frontend/OnClickPlay.h"
#include "game/frontend/RadialLayout.h"
#include "game/frontend/RewardSystem.h"
#include "game/frontend/Settings.h"
#include "game/frontend/SpinArrow.h"
#include "game/frontend/SpinWheel.h"
#include "game/frontend/StoreNotices.h"

void RegisterGameFrontendTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work starts, so a call made from within a registration returns instead of
    // starting over. The flag has no lock, so calls must come from one thread.
    done = true;
    // The label, animation and audio source references name engine types.
    engine::RegisterUiTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    LanguageHelper::Reflect();
    LanguageChooser::Reflect();
    MusicAndSoundVolume::Reflect();
    // The menu names the daily reward, and the wheel its pointer: the named types come first.
    RewardSystem::Reflect();
    Settings::Reflect();
    RadialLayout::Reflect();
    SpinArrow::Reflect();
    SpinWheel::Reflect();
    MainMenu::Reflect();
    StoreNotices::Reflect();
    MenuPlayer::Reflect();
    ActiveSelectedPlayer::Reflect();
    FirstTimeLoading::Reflect();
    LoadingSync::Reflect();
    OnClickPlay::Reflect();
}
