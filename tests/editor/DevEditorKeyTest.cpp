// F2 in a game started with --dev, in the real window (SDL's offscreen driver over Mesa), in this process.
#include "app/editor/SceneEditor.h"
#include "app/showroom/TypeRegistry.h"
#include "app/showroom/WindowedRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "tests/support/TempAssets.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Down and up can share one struct because SDL_PushEvent copies the event into SDL's queue.
// Nothing reacts until a later Frame, so each call must be followed by at least one.
void PressF2() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_F2;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
}

TEST(DevEditorKey, F2OpensTheEditorOnThePlayedSceneAndF2AgainGoesBackToItEdited) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::TempAssets assets;
    std::filesystem::copy(SHOWROOM_ASSETS_DIR, assets.Root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    RegisterAllTypes();
    engine::World world;
    // The scene has to be in the World before the window opens, since the editor is expected to
    // open on whatever scene is being played.
    ASSERT_TRUE(world.System<engine::SceneManager>().LoadNow("Gameplay"));
    WindowedOptions options;
    options.dev = true;
    std::ostringstream err;
    auto run = WindowedRun::Open(world, options, err);
    ASSERT_TRUE(run) << err.str();
    run->Frame(1.0 / 30.0);
    ASSERT_EQ(run->Editor(), nullptr);

    PressF2();
    run->Frame(1.0 / 30.0);
    editor::SceneEditor* editing = run->Editor();
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->Document().RelativePath(), "scenes/Gameplay.json");
    // The edit is made through the editor and never saved, so finding Sign inactive after the
    // second F2 shows that the live World carried it over.
    ASSERT_TRUE(editing->SetActive(*world.FindByPath("Showroom/Sign"), false)) << editing->Refusal();

    PressF2();
    run->Frame(1.0 / 30.0);
    run->Frame(1.0 / 30.0);
    EXPECT_EQ(run->Editor(), nullptr);
    // The game goes on in the edited scene; the file is as it was.
    EXPECT_EQ(world.System<engine::SceneManager>().ActiveSceneName(), "Gameplay");
    // An inactive object must still be found by its path here; only its own active flag has
    // changed.
    ASSERT_NE(world.FindByPath("Showroom/Sign"), nullptr);
    EXPECT_FALSE(world.FindByPath("Showroom/Sign")->ActiveSelf());
    EXPECT_EQ(world.FindByPath("Editor camera"), nullptr);
}

} // namespace
