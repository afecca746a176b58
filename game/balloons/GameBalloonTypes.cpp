/*
 * Registers the engine modules first, then the front end, then the base BalloonGame ahead of the
 * two games.
 */
#include "game/balloons/GameBalloonTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/balloons/ArcherGame.h"
#include "game/balloons/BalloonGame.h"
#include "game/balloons/BubbleGame.h"
#include "game/frontend/GameFrontendTypes.h"

void RegisterGameBalloonTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work starts, so a call that comes back here during registration returns at
    // once.
    done = true;
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    // The scene's sound carries the front end's volume component.
    RegisterGameFrontendTypes();
    BalloonGame::Reflect();
    BubbleGame::Reflect();
    ArcherGame::Reflect();
}
