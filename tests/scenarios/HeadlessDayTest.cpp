#include "app/showroom/TypeRegistry.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/save/SaveGame.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/visitors/AIController.h"
#include "tests/support/StockStands.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* SCENE = "Gameplay";
constexpr double FRAME = 1.0 / 30.0;
constexpr double PLAYED_SECONDS = 90.0;
constexpr int FRAMES_BETWEEN_NOTES = 15;

struct Day {
    // Every half second: the cash, then each visitor's kind, state and place.
    std::vector<std::string> notes;
    int stocked = 0;
};

std::string Note(engine::World& world) {
    std::string note = "t=" + std::to_string(world.GetTime().time) +
                       " cash=" + GameSettingsData::Instance().Cash().ToString();
    for (AIController* visitor : world.FindComponents<AIController>()) {
        const engine::Vec3 p = visitor->GetTransform().Position();
        char place[96];
        std::snprintf(place, sizeof place, " %d/%d@%.6f,%.6f,%.6f", static_cast<int>(visitor->type),
                      static_cast<int>(visitor->state), p.x, p.y, p.z);
        note += " " + visitor->GetGameObject().Name() + place;
    }
    return note;
}

// The shipped dealership stocked and opened, played from the same seed and clock for a minute and a half
// with its stands kept stocked.
Day PlayDay(bool posesUnseen, const std::filesystem::path& folder) {
    Day day;
    engine::World world;
    world.GetRandom().Seed(engine::TestWorld::SEED);
    world.GetClock().Set(engine::TestWorld::START_CLOCK);
    world.System<engine::AnimationSystem>().SetPosesUnseen(posesUnseen);
    auto& saves = world.System<engine::SaveGame>();
    saves.SetFolder(folder);
    saves.AddSavedScene(SCENE);
    if (!world.System<engine::SceneManager>().LoadNow(SCENE)) {
        ADD_FAILURE() << "the scene did not load";
        return day;
    }
    world.Step(FRAME);
    world.Step(FRAME);
    day.stocked = stock_stands::StockEmptyStands(world);
    GUIManage::Instance->OpenCloseShowroom();
    EXPECT_TRUE(GameManager::IsShowroomOpen);
    const int frames = static_cast<int>(PLAYED_SECONDS / FRAME);
    for (int frame = 0; frame < frames; ++frame) {
        world.Step(FRAME);
        day.stocked += stock_stands::StockEmptyStands(world);
        if (frame % FRAMES_BETWEEN_NOTES == 0) {
            day.notes.push_back(Note(world));
        }
    }
    world.NotifyQuit();
    return day;
}

// Headless runs neither pose the people's bones nor run their IK passes, as only the picture shows them:
// whatever the game decides must come out the same. A trading day played both ways from the same start
// keeps every visitor's kind, state and place and the cash equal at every moment.
TEST(HeadlessDayTest, UnposedPeopleTradeExactlyAsPosedOnes) {
    RegisterAllTypes();
    const engine::TempFolder posedFolder("headless-day-posed");
    const engine::TempFolder unposedFolder("headless-day-unposed");
    const Day posed = PlayDay(false, posedFolder.Path());
    const Day unposed = PlayDay(true, unposedFolder.Path());
    ASSERT_EQ(posed.notes.size(), unposed.notes.size());
    for (size_t i = 0; i < posed.notes.size(); ++i) {
        ASSERT_EQ(unposed.notes[i], posed.notes[i]) << "note " << i;
    }
    EXPECT_EQ(unposed.stocked, posed.stocked);
    EXPECT_GT(posed.stocked, 4) << "bikes were sold or stolen and the stands stocked again";
}

} // namespace
