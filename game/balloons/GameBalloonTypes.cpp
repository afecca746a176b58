#include "game/balloons/GameBalloonTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/balloons/BubbleGame.h"
#include "game/frontend/GameFrontendTypes.h"

void RegisterGameBalloonTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    // The scene's sound carries the front end's volume component.
    RegisterGameFrontendTypes();
    BubbleGame::Reflect();
}
