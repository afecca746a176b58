/*
 * Runs the gameplay scene in a world of its own for each test and drives it with script lines. The
 * constructor registers types and commands and points the save at an emptied folder; SetUp then
 * loads the scene through Reload, which fills the two pointers that tests read. Play hands lines
 * to the driver one by one, while Find and Stand turn a missing object into a test failure.
 */
#include "tests/scenarios/GameplaySceneWorld.h"

#include "app/showroom/ScriptCommands.h"
#include "app/showroom/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/save/SaveGame.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "services/ads/AdOverlay.h"
#include "services/iap/SandboxPurchaseDialog.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {
constexpr const char* SCENE = "Gameplay";

std::filesystem::path DataFolderOfThisTest() {
    // Null outside a running test, so the fixture can be built only by the test runner. The
    // process id keeps parallel runs apart: process 4242 gets "showroom-scenario-4242-" followed
    // by suite, dot and test name.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() / ("showroom-scenario-" + std::to_string(::getpid()) + "-" +
                                                     test->test_suite_name() + "." + test->name());
}
} // namespace

// The driver keeps using out_ and this object; it is the last member declared, so out_ is built
// before it and destroyed after it.
GameplaySceneWorld::GameplaySceneWorld()
    : dataFolder_(DataFolderOfThisTest()), driver_(
                                               GetWorld(), [this] { StepFrames(1); }, FrameTime(), out_) {
    RegisterAllTypes();
    AddScriptCommands(driver_, GetWorld());
    // A folder left by a run that died could share this name, and its saves would spoil tests that
    // count on a first run.
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    // Before anything is made from a template, so the save learns where every instance came from.
    auto& save = GetWorld().System<engine::SaveGame>();
    save.SetFolder(dataFolder_);
    save.AddSavedScene(SCENE);
}

GameplaySceneWorld::~GameplaySceneWorld() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

void GameplaySceneWorld::SetUp() {
    ASSERT_TRUE(Reload());
}

bool GameplaySceneWorld::Reload() {
    if (!GetWorld().System<engine::SceneManager>().LoadNow(SCENE)) {
        ADD_FAILURE() << "the scene did not load";
        return false;
    }
    // The singletons are read after two frames and on each load. A null one makes this return
    // false, which SetUp turns into a fatal failure, so test bodies use both pointers unchecked.
    StepFrames(2);
    registry = GameManager::Instance;
    ui = GUIManage::Instance;
    EXPECT_NE(registry, nullptr);
    EXPECT_NE(ui, nullptr);
    return registry && ui;
}

bool GameplaySceneWorld::Play(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
        std::string error;
        // Lines before a refused one keep their effect; those after it are not run.
        if (!driver_.RunLine(line, error)) {
            ADD_FAILURE() << line << ": " << error;
            return false;
        }
    }
    return true;
}

engine::GameObject& GameplaySceneWorld::Find(const std::string& path) {
    engine::GameObject* object = GetWorld().FindByPath(path);
    if (!object) {
        ADD_FAILURE() << "no object at " << path;
        // A reference cannot be null, so a miss hands back a new placeholder object and the test
        // carries on with its failure recorded.
        object = &CreateObject("Missing");
    }
    return *object;
}

BaseHandler* GameplaySceneWorld::Stand(const std::string& name) {
    auto* stand = Find("Showroom/Stands/" + name).GetComponent<BaseHandler>();
    EXPECT_NE(stand, nullptr) << name;
    return stand;
}

std::string GameplaySceneWorld::Cash() {
    return GameSettingsData::Instance().Cash().ToString();
}

std::vector<std::string> GameplaySceneWorld::Complaints() const {
    std::vector<std::string> complaints;
    for (const std::string& line : log_.Lines()) {
        // Searching backwards from position 0 matches a prefix only: "[error] x" counts, "x
        // [error]" does not.
        if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) {
            complaints.push_back(line);
        }
    }
    return complaints;
}

AdOverlay* GameplaySceneWorld::FullScreenAd() {
    engine::GameObject* o = GetWorld().FindByPath("AdFullScreen");
    return o ? o->GetComponent<AdOverlay>() : nullptr;
}

bool GameplaySceneWorld::BuyInSandboxStore(const std::string& packButton, const std::string& connectingPanel,
                                           const std::string& choice) {
    if (!Play({"press " + packButton})) {
        return false;
    }
    EXPECT_TRUE(Shown(connectingPanel));
    // The dialog is looked up afresh before each frame, as it may not exist yet; without a
    // connection in three seconds of frames, no choice is pressed.
    const bool connected = StepUntil(
        [this] {
            engine::GameObject* d = GetWorld().FindByPath("SandboxPurchaseDialog");
            return d && d->GetComponent<SandboxPurchaseDialog>()->Connected();
        },
        3.0);
    EXPECT_TRUE(connected) << "the sandbox store's dialog";
    return connected && Play({"press SandboxPurchaseDialog/Panel/" + choice, "frames 2"});
}
