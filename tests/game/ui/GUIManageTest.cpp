/*
 * Covers the general parts of GUIManage: start-up, fades, pausing, ads, settings, gold packs,
 * getting on and off the bike, and leaving for the menu. Most tests begin with the interface
 * already started, while those of GUIManageStartTest build the scene without its first frame, fill
 * the store or the registry and then call Start() themselves. Results are read back from the
 * stored settings, the labels, the engine's own state and the events of DelegatesManager. Handlers
 * subscribed inside a test capture its local variables, so that test has to unsubscribe them
 * before it ends.
 */
#include "game/ui/GUIManage.h"

#include "engine/core/Log.h"
#include "engine/data/ActionList.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/DelegatesManager.h"
#include "game/floor/GameManager.h"
#include "game/ui/AdRequests.h"
#include "game/ui/ShowInUI.h"
#include "services/bike/BikeController.h"
#include "services/bike/BikeTypes.h"
#include "tests/game/ui/InterfaceTestWorld.h"
#include "tests/support/TempAssets.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class GUIManageTest : public InterfaceTestWorld {
protected:
    // Returns a reference, so the path has to name an object that carries a Slider.
    engine::Slider& SliderAt(const std::string& path) { return *Find(path).GetComponent<engine::Slider>(); }
};

// Start-up reads what the store and the registry hold before the scene's first frame.
class GUIManageStartTest : public GUIManageTest {
protected:
    // Stops after building the scene. Creation has then happened but the first frame has not,
    // which leaves room to change stored values before Start().
    void SetUp() override { BuildScene(); }
};

TEST_F(GUIManageStartTest, AFreshInstallStoresTheTouchSensitivityAtCreation) {
    EXPECT_TRUE(Store().HasKey("TouchSensitivity"));
    // Start() has not been called, so the value was written at creation. The fallback of -1 cannot
    // be mistaken for the expected 1.5.
    EXPECT_FLOAT_EQ(Store().GetFloat("TouchSensitivity", -1.0f), 1.5f);
}

TEST_F(GUIManageStartTest, AStoredTouchSensitivityIsKept) {
    Store().SetFloat("TouchSensitivity", 0.7f);
    // A second interface goes through creation while the store already holds 0.7; writing the
    // default without looking for the key would turn it into 1.5.
    Build(R"({"name": "SecondUI", "components": [{"type": "GUIManage"}]})");
    EXPECT_FLOAT_EQ(Store().GetFloat("TouchSensitivity", -1.0f), 0.7f);
}

TEST_F(GUIManageStartTest, FirstFrameReplaysTheShowroomAndAppliesTheStoredSettings) {
    settings.SetShowroomPurchased(1);
    // Stored as 2 rather than 1, and still expected to be announced as owned. The side extension
    // is not stored at all, which has to come out as "side no".
    settings.SetShowroomUpperFloorUpgrade(2);
    settings.SetMusicVolume(0.25f);
    settings.SetSFXVolume(0.5f);
    settings.SetTouchSensitivity(2.0f);
    settings.SetQualityLevel(0);
    settings.SetGold(7);
    std::vector<std::string> heard;
    const auto volume = DelegatesManager::adjustVolume.Subscribe([&] { heard.push_back("volume"); });
    const auto name = DelegatesManager::onChangedShowroomName.Subscribe([&] { heard.push_back("name"); });
    const auto bought = DelegatesManager::onPurchasedShowroom.Subscribe(
        [&](bool on) { heard.push_back(std::string("bought ") + (on ? "yes" : "no")); });
    const auto side = DelegatesManager::onShowroomSideUpgrade.Subscribe(
        [&](bool on) { heard.push_back(std::string("side ") + (on ? "yes" : "no")); });
    const auto upper = DelegatesManager::onShowroomUpperUpgrade.Subscribe(
        [&](bool on) { heard.push_back(std::string("upper ") + (on ? "yes" : "no")); });
    // Counts calls of the sliders' change handlers. Setting the three sliders with notification at
    // start-up would call them and store the values again.
    int sliderCalls = 0;
    for (const char* path : {"UI/musicSlider", "UI/sfxSlider", "UI/touchSensitivitySlider"}) {
        SliderAt(path).AddListener([&](float) { ++sliderCalls; });
    }

    Start();
    // The handlers hold references to heard, a local variable, while the events are static and
    // outlive this test.
    DelegatesManager::adjustVolume.Unsubscribe(volume);
    DelegatesManager::onChangedShowroomName.Unsubscribe(name);
    DelegatesManager::onPurchasedShowroom.Unsubscribe(bought);
    DelegatesManager::onShowroomSideUpgrade.Unsubscribe(side);
    DelegatesManager::onShowroomUpperUpgrade.Unsubscribe(upper);

    // The order is part of the check: volume first, then the name, then the three showroom flags.
    EXPECT_EQ(heard, (std::vector<std::string>{"volume", "name", "bought yes", "side no", "upper yes"}));
    EXPECT_FLOAT_EQ(SliderAt("UI/musicSlider").Value(), 0.25f);
    EXPECT_FLOAT_EQ(SliderAt("UI/sfxSlider").Value(), 0.5f);
    EXPECT_FLOAT_EQ(SliderAt("UI/touchSensitivitySlider").Value(), 2.0f);
    EXPECT_EQ(sliderCalls, 0) << "showing stored values runs no change handler";
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 0);
    EXPECT_EQ(Label("UI/cash"), "60000");
    EXPECT_EQ(Label("UI/gold"), "7");
    EXPECT_EQ(Label("UI/showroomPrice"), "50000");
    EXPECT_EQ(Label("UI/sideUpgradePrice"), "50000");
    EXPECT_EQ(Label("UI/upperUpgradePrice"), "150000");
}

TEST_F(GUIManageStartTest, FirstFrameListsTheUsedBikesUnderTheIdOfTheFirstEqualRecord) {
    const Car a = Bike("A", 1000);
    const Car b = Bike("B", 2000);
    // The third record equals the first, so its entry gets id 0 instead of 2.
    registry->playerUsedCars = {a, b, a};
    Start();
    engine::Transform& list = Find("UI/usedCarsParent").GetTransform();
    // The loop below reads a component from each entry, so a wrong count ends the test here.
    ASSERT_EQ(list.ChildCount(), 3);
    std::vector<int> ids;
    for (engine::Transform* entry : list.Children()) {
        ids.push_back(entry->GetGameObject().GetComponent<ShowInUI>()->ID());
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 0}));
}

TEST_F(GUIManageTest, TheStartFadeCoversWithinHalfASecondThenClearsAndHides) {
    engine::GameObject& fader = Find("UI/fader");
    const engine::Image& image = *fader.GetComponent<engine::Image>();
    EXPECT_TRUE(fader.ActiveSelf());
    // The fade began at start-up. It is sampled at 0.5 seconds, fully black, and again at 1.5
    // seconds, when it is clear and the object is switched off.
    StepSeconds(0.5);
    EXPECT_NEAR(image.color.a, 1.0f, 1e-3f);
    EXPECT_NEAR(image.color.r, 0.0f, 1e-3f);
    StepSeconds(1.0);
    EXPECT_NEAR(image.color.a, 0.0f, 1e-3f);
    EXPECT_FALSE(fader.ActiveSelf());

    ui->FadeInFunction(0.2f, 0.3f);
    EXPECT_TRUE(fader.ActiveSelf());
    // 0.6 seconds is longer than 0.2 + 0.3, so the fade has finished. Unlike the start fade it
    // keeps its alpha of 1, although the object is switched off as well.
    StepSeconds(0.6);
    EXPECT_NEAR(image.color.a, 1.0f, 1e-3f) << "a fade in ends covered";
    EXPECT_FALSE(fader.ActiveSelf());
}

TEST_F(GUIManageTest, PausingAsksForAnInterstitialOnlyAtZero) {
    ui->Pause(0.5f);
    EXPECT_EQ(interstitials, 0);
    EXPECT_DOUBLE_EQ(GetTime().timeScale, 0.5);
    ui->Pause(0.0f);
    EXPECT_EQ(interstitials, 1);
    EXPECT_DOUBLE_EQ(GetTime().timeScale, 0.0);
    ui->Pause(1.0f);
    EXPECT_EQ(interstitials, 1);
    EXPECT_DOUBLE_EQ(GetTime().timeScale, 1.0);

    engine::LogCapture log;
    // A negative scale is refused with a log line and the scale from the previous call stays in
    // force.
    ui->Pause(-1.0f);
    EXPECT_TRUE(log.Contains("time scale -1 refused"));
    EXPECT_DOUBLE_EQ(GetTime().timeScale, 1.0);
}

TEST_F(GUIManageTest, WithoutAnAdManagerAdButtonsDoNothingAndPauseOnlyPauses) {
    // Installs an empty set of requests, so there is nothing to pass an ad request to. The pause
    // still has to set the time scale.
    AdRequests::Install({});
    ui->WatchInterstitialAd();
    ui->WatchRewardedAd("Loan");
    ui->Pause(0.0f);
    EXPECT_EQ(interstitials, 0);
    EXPECT_TRUE(rewarded.empty());
    EXPECT_DOUBLE_EQ(GetTime().timeScale, 0.0);
}

TEST_F(GUIManageTest, RewardedAdButtonsPassTheirRewardOption) {
    ui->WatchRewardedAd("SleepSkip");
    ui->WatchRewardedAd("Loan");
    EXPECT_EQ(rewarded, (std::vector<std::string>{"SleepSkip", "Loan"}));
    EXPECT_EQ(interstitials, 0);
}

TEST_F(GUIManageTest, SlidersStoreTheirValuesAndOnlyVolumesAnnounceIt) {
    int announced = 0;
    const auto id = DelegatesManager::adjustVolume.Subscribe([&] { ++announced; });
    // The slider is moved silently and the handler called by hand, so it runs exactly once per
    // slider and the count of 2 below stands for the two volume handlers.
    SliderAt("UI/musicSlider").SetValueWithoutNotify(0.3f);
    ui->OnMusicVolumeChanged();
    SliderAt("UI/sfxSlider").SetValueWithoutNotify(0.6f);
    ui->OnSFXVolumeChanged();
    SliderAt("UI/touchSensitivitySlider").SetValueWithoutNotify(2.5f);
    ui->OnTouchSensitivityChanged();
    DelegatesManager::adjustVolume.Unsubscribe(id);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(settings.SFXVolume(), 0.6f);
    EXPECT_FLOAT_EQ(settings.TouchSensitivity(), 2.5f);
    EXPECT_EQ(announced, 2);
}

TEST_F(GUIManageTest, QualityButtonsStoreWhatTheEngineApplies) {
    ui->SetQualityLevel(0);
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 0);
    EXPECT_EQ(settings.QualityLevel(), 0);
    // Leaves the two values apart on purpose: the engine now runs at 1 while 0 is stored.
    ui->QualityLevel(1);
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 1);
    EXPECT_EQ(settings.QualityLevel(), 0) << "applied, not stored";

    engine::LogCapture log;
    // The applied level is 1 and the stored one 0 before this call, so their being equal
    // afterwards shows that even a refused level ends with the store matching the engine.
    ui->SetQualityLevel(9);
    EXPECT_TRUE(log.Contains("no quality level 9"));
    EXPECT_EQ(settings.QualityLevel(), GetWorld().GetApplication().QualityLevel());
}

TEST_F(GUIManageTest, AGoldPackNeedsItsPriceInGoldExactlyIsEnough) {
    // The first pack costs 10 gold and gives 5000 cash. With 9 gold nothing changes but the
    // notice; with 10 the gold drops to 0 and the cash goes from 60000 to 65000.
    settings.SetGold(9);
    ui->BuyCash(0);
    EXPECT_TRUE(Shown("UI/notEnoghGold"));
    EXPECT_EQ(settings.Gold(), 9);
    EXPECT_EQ(Cash(), "60000");

    settings.SetGold(10);
    ui->BuyCash(0);
    EXPECT_EQ(settings.Gold(), 0);
    EXPECT_EQ(Cash(), "65000");
    EXPECT_EQ(Label("UI/cash"), "65000");
    EXPECT_EQ(Label("UI/gold"), "0");

    ui->BuyCash(5);
    EXPECT_EQ(Cash(), "65000") << "a pack that does not exist sells nothing";
}

TEST_F(GUIManageTest, GettingOnAndOffTheBikeSwapsTheControls) {
    // The type has to be registered before the scene text below names BikeController, or the
    // component could not be created from it.
    RegisterBikeTypes();
    Build(R"({"name": "Bike", "components": [{"type": "BikeController", "rider": "Bike/Rider"}],
              "children": [{"name": "Rider", "active": false}]})");
    engine::GameObject& player = Build(R"({"name": "Walker", "position": [0, 1, 0]})");
    engine::GameObject& exit = Build(R"({"name": "Exit", "position": [3, 0, 4]})");
    auto* bike = Find("Bike").GetComponent<BikeController>();
    registry->Bike_Controller = bike;
    registry->currentPlayer = &player;
    registry->carExitPosition = &exit;
    // Sets up the state of a player standing next to the bike: the button to get on and the
    // walking controls are showing.
    Find("UI/carEnterBtn").SetActive(true);
    Find("UI/playerControls").SetActive(true);

    ui->EnterCar();
    EXPECT_FALSE(Shown("UI/carEnterBtn"));
    EXPECT_FALSE(Shown("UI/playerControls"));
    EXPECT_TRUE(Shown("UI/carControls"));
    EXPECT_TRUE(Shown("UI/carExitBtn"));
    EXPECT_TRUE(Shown("Bike/Rider"));
    EXPECT_TRUE(bike->canControl);

    ui->ExitCar();
    EXPECT_FALSE(Shown("UI/carExitBtn"));
    EXPECT_FALSE(Shown("UI/carControls"));
    EXPECT_TRUE(Shown("UI/playerControls"));
    EXPECT_FALSE(Shown("Bike/Rider"));
    EXPECT_FALSE(bike->canControl);
    // Getting off moves the walking player from x 0, z 0 to the exit object's x 3, z 4.
    EXPECT_FLOAT_EQ(player.GetTransform().Position().x, 3.0f);
    EXPECT_FLOAT_EQ(player.GetTransform().Position().z, 4.0f);
}

TEST_F(GUIManageTest, GettingOnWithNoBikeAtHandKeepsTheWalkingControls) {
    Find("UI/playerControls").SetActive(true);
    engine::LogCapture log;
    // The registry has no bike here, and the controls must not be swapped before that is known, or
    // the player would hold riding controls with nothing to ride.
    ui->EnterCar();
    EXPECT_TRUE(log.Contains("no bike to get on"));
    EXPECT_TRUE(Shown("UI/playerControls"));
    EXPECT_FALSE(Shown("UI/carControls"));
}

TEST_F(GUIManageTest, SceneCallsReachOperationsThatTakeAnObject) {
    engine::GameObject& sign = Build(R"({"name": "Sign", "active": false})");
    std::string error;
    // The argument arrives as text and has to be resolved to the object named Sign. The object
    // becoming active proves that it was found, and 60000 - 50000 leaves 10000.
    EXPECT_TRUE(engine::ActionList::Call(Find("UI"), "GUIManage.BuyShowroom", {"Sign"}, error)) << error;
    EXPECT_TRUE(sign.ActiveSelf());
    EXPECT_EQ(Cash(), "10000");
}

TEST_F(GUIManageTest, TheMenuButtonSavesShowsTheLoadingScreenAndLoadsTheFrontEnd) {
    engine::TempAssets assets;
    // The menu scene needs both its place in the build list and a file of its own to be loaded.
    assets.Write("scenes/build.json", R"({"scenes": ["Start", "Menu"]})");
    assets.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
    auto& scenes = GetWorld().System<engine::SceneManager>();
    auto& save = GetWorld().System<engine::SaveGame>();
    save.SetFolder(assets.Root());
    // The active scene is registered for saving so that the saved state can be looked up after the
    // button is pressed.
    save.AddSavedScene(scenes.ActiveSceneName());
    // A scale other than 1 makes it visible at the end that changing the scene leaves the time
    // scale alone.
    ui->Pause(0.5f);

    ui->MainMenu();
    // Checked before the next frame, because the scene change then takes the interface and its
    // loading panel away.
    EXPECT_TRUE(Shown("UI/loadingPanel"));
    EXPECT_TRUE(GetWorld().System<engine::Preferences>().Store().SavedScene(scenes.ActiveSceneName()));
    StepFrames(1);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_NE(GetWorld().FindByPath("MenuRoot"), nullptr);
    EXPECT_EQ(GUIManage::Instance, nullptr) << "the interface went with its scene";
    EXPECT_DOUBLE_EQ(GetTime().timeScale, 0.5);
}

TEST_F(GUIManageTest, TheInstanceIsForgottenWithItsComponent) {
    EXPECT_EQ(GUIManage::Instance, ui);
    GetWorld().Destroy(Find("UI"));
    // The destruction is complete after a frame. Instance is static and would otherwise keep
    // pointing at the destroyed component.
    StepFrames(1);
    EXPECT_EQ(GUIManage::Instance, nullptr);
}

} // namespace
