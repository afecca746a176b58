#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Ui.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/GameManager.h"
#include "game/monetisation/AdmobManager.h"
#include "game/ui/GUIManage.h"
#include "game/ui/SelectedButton.h"
#include "game/ui/UIElement.h"
#include "services/ads/FullScreenAd.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// The interface's small behaviours as the shipped scene wires them, touched with the pointer where a touch
// area is what listens.
class InterfaceBehavioursTest : public GameplaySceneWorld {
protected:
    void SetUp() override {
        // Process-wide flags: another scenario of the same run may have left them set.
        UIElement::isPointerDown = false;
        UIElement::isPointerUp = false;
        // As a window of the reference size would report it.
        Input().SetScreenSize({1920.0f, 1080.0f});
        GameplaySceneWorld::SetUp();
        // The start-up fade covers the screen until it is over.
        StepSeconds(3.0);
    }

    engine::Input& Input() { return GetWorld().System<engine::Input>(); }
    engine::Ui& Widgets() { return GetWorld().System<engine::Ui>(); }

    // The pointer goes down on the middle of the widget, and up again a frame later.
    void Touch(const std::string& path) {
        const auto* rect = Find(path).GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        const engine::UiRect r = rect->ScreenRect(Widgets().ScreenSize());
        Input().InjectPointer(r.Center());
        ASSERT_EQ(Widgets().HitTest(r.Center()), &Find(path)) << "something covers " << path;
        Input().InjectPointerButton(engine::PointerButton::Left, true);
        StepFrames(1);
        Input().InjectPointerButton(engine::PointerButton::Left, false);
        StepFrames(1);
    }
    bool Selected(const std::string& path) { return Widgets().Selected() == &Find(path); }
    engine::Color ColorOf(const std::string& path) { return Find(path).GetComponent<engine::Image>()->color; }
};

TEST_F(InterfaceBehavioursTest, TouchingTheShowroomNameBringsUpTheKeyboardAndTheTypedNameGoesOnTheSign) {
    ui->AddCash(50000);
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyShowroom",
                      "press UI/ConfirmPanel/Confirm"}));
    const engine::OnScreenKeyboard& keyboard = Input().Keyboard();
    const int before = keyboard.Request();
    Touch("UI/Computer/Pages/Showroom/Name");
    // One request from the keyboard opener at the touch, one from the field taking over the typing.
    EXPECT_EQ(keyboard.Request(), before + 2);
    EXPECT_TRUE(keyboard.Active());
    EXPECT_EQ(keyboard.Kind(), engine::KeyboardKind::Default);
    EXPECT_TRUE(Find("UI/Computer/Pages/Showroom/Name").GetComponent<engine::InputField>()->IsEditing());

    ASSERT_TRUE(Play({"type Moto Palace", "press UI/Computer/Pages/Showroom/SaveName"}));
    EXPECT_EQ(GameSettingsData::Instance().ShowroomName(), "Moto Palace");
    EXPECT_EQ(Find("Showroom/Sign").GetComponent<engine::RichText>()->text, "Moto Palace");
    // The edit ended with the computer still open: walking comes back only when the computer closes.
    EXPECT_FALSE(registry->PlayerInputs->Enabled());
    ASSERT_TRUE(Play({"press UI/Computer/Close"}));
    EXPECT_TRUE(registry->PlayerInputs->Enabled());
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(InterfaceBehavioursTest,
       ATouchOfAMainControlBringsTheTipOnceItsDelayIsOverWhateverIsTouchedMeanwhile) {
    const auto* timer = Find("UI/PlayerControls/BasesBtn").GetComponent<UIElement>();
    ASSERT_NE(timer, nullptr);
    const float delay = timer->delayAfterLastTouched;
    Touch("UI/HUD/TopBar/SettingsBtn");
    EXPECT_TRUE(Shown("UI/SettingsPanel")) << "the touch still works the button";
    ASSERT_TRUE(Play({"press UI/SettingsPanel/Close"}));
    StepSeconds(delay / 2.0);
    Touch("UI/PlayerControls/BasesBtn");
    ASSERT_TRUE(Play({"press UI/BasesPanel/Close"}));
    StepSeconds(delay / 2.0 - 1.0);
    EXPECT_FALSE(Shown("UI/Notices/Tip"));
    StepSeconds(1.5);
    EXPECT_TRUE(Shown("UI/Notices/Tip"));
    StepSeconds(delay / 2.0);
    EXPECT_FALSE(Shown("UI/Notices/Tip")) << "one tip per timer; the later touch was ignored";
}

// Pausing leads into an interstitial with the "Loading advert" screen: the pause panel stays behind it,
// hidden and out of reach, until the advert has come and gone.
TEST_F(InterfaceBehavioursTest, TheLoadingAdvertScreenHidesThePausePanelUntilTheAdvertIsOver) {
    const auto interstitialReady = [] {
        const AdmobManager* ads = AdmobManager::instance;
        for (const auto* slot : {&ads->interstitial0, &ads->interstitial1, &ads->interstitial2}) {
            if (*slot && (*slot)->CanShowAd()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_NE(AdmobManager::instance, nullptr);
    ASSERT_TRUE(WaitFor(interstitialReady, 10.0)) << "no interstitial loaded";
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/PauseBtn"}));
    ASSERT_TRUE(Shown("UI/PausePanel"));
    ASSERT_TRUE(Shown("AdManager/LoadingAdvert"));
    const engine::Vec2 resume = Find("UI/PausePanel/Resume")
                                    .GetComponent<engine::RectTransform>()
                                    ->ScreenRect(Widgets().ScreenSize())
                                    .Center();
    EXPECT_EQ(Widgets().HitTest(resume), &Find("AdManager/LoadingAdvert")) << "the pause panel takes touches";
    EXPECT_FLOAT_EQ(ColorOf("AdManager/LoadingAdvert").a, 1.0f) << "the pause panel shows through";

    ASSERT_TRUE(
        WaitFor([&] { return !Shown("AdManager/LoadingAdvert") && FullScreenAd() == nullptr; }, 20.0));
    EXPECT_EQ(Widgets().HitTest(resume), &Find("UI/PausePanel/Resume"));
}

TEST_F(InterfaceBehavioursTest, TheControlsHintShowsOnTheFirstRunOnly) {
    EXPECT_TRUE(Shown("UI/HUD/ControlsHint"));
    ASSERT_TRUE(Reload());
    EXPECT_FALSE(Shown("UI/HUD/ControlsHint"));
}

TEST_F(InterfaceBehavioursTest, TheControlsHintGoesAwayWithItsButton) {
    ASSERT_TRUE(Play({"press UI/HUD/ControlsHint/GotIt"}));
    EXPECT_FALSE(Shown("UI/HUD/ControlsHint"));
}

TEST_F(InterfaceBehavioursTest, TheSettingsHighlightTheChosenQualityAndView) {
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/SettingsBtn", "frames 1"}));
    EXPECT_TRUE(Selected("UI/SettingsPanel/View/FirstPerson")) << "the last highlight drawn wins";
    ASSERT_TRUE(Play({"press UI/SettingsPanel/View/ThirdPerson", "frames 1"}));
    EXPECT_TRUE(Shown("TPS_Player"));
    EXPECT_TRUE(Shown("UI/HUD/TopBar/ViewFirst"));
    EXPECT_FALSE(Shown("UI/HUD/TopBar/ViewThird"));
    EXPECT_TRUE(Selected("UI/SettingsPanel/View/ThirdPerson"));
    // Both choices show at once, whichever holds the interface's selection.
    const auto* view = Find("UI/SettingsPanel/View").GetComponent<SelectedButton>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ColorOf("UI/SettingsPanel/View/ThirdPerson"), view->selectedColor);
    EXPECT_NE(ColorOf("UI/SettingsPanel/View/FirstPerson"), view->selectedColor);
    const int chosen = GameSettingsData::Instance().QualityLevel();
    for (const auto& [index, button] : {std::pair{0, "Low"}, std::pair{1, "Medium"}, std::pair{2, "High"}}) {
        EXPECT_EQ(ColorOf(std::string("UI/SettingsPanel/Quality/") + button) == view->selectedColor,
                  index == chosen)
            << button;
    }

    // Opened again, the panel reads the stored choices.
    ASSERT_TRUE(Play({"press UI/SettingsPanel/Close", "press UI/HUD/TopBar/ViewFirst",
                      "press UI/HUD/TopBar/SettingsBtn", "frames 1"}));
    EXPECT_TRUE(Shown("FPS_Player"));
    EXPECT_TRUE(Selected("UI/SettingsPanel/View/FirstPerson"));
    const auto* quality = Find("UI/SettingsPanel/Quality").GetComponent<SelectedButton>();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->index, GameSettingsData::Instance().QualityLevel());
}

TEST_F(InterfaceBehavioursTest, TheTabsOfTheComputerAndTheStandShowWhichPageIsOpen) {
    const auto marked = [this](const std::string& tabs, const std::string& tab) {
        const auto* choice = Find(tabs).GetComponent<SelectedButton>();
        return choice && ColorOf(tabs + "/" + tab) == choice->selectedColor;
    };
    ASSERT_TRUE(
        Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn", "frames 1"}));
    EXPECT_TRUE(marked("UI/Computer/Tabs", "Sedan")) << "the page it opens on";
    ASSERT_TRUE(Play({"press UI/Computer/Tabs/Guards", "frames 1"}));
    EXPECT_TRUE(marked("UI/Computer/Tabs", "Guards"));
    EXPECT_FALSE(marked("UI/Computer/Tabs", "Sedan"));
    ASSERT_TRUE(Play({"press UI/Computer/Close", "press UI/Actions/ComputerBtn", "frames 1"}));
    EXPECT_TRUE(marked("UI/Computer/Tabs", "Guards")) << "opened again on the page it was left at";
    EXPECT_TRUE(Shown("UI/Computer/Pages/Guards"));

    ASSERT_TRUE(Play({"press UI/Computer/Close", "enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Tabs/Super", "frames 1"}));
    EXPECT_TRUE(marked("UI/BaseCarsPanel/Tabs", "Super"));
    EXPECT_FALSE(marked("UI/BaseCarsPanel/Tabs", "Sedan"));
}

// One badge in the top bar always says the state: CLOSED or OPEN, never neither nor both.
TEST_F(InterfaceBehavioursTest, TheTopBarsBadgeSaysWhetherTheShowroomIsOpenOrClosed) {
    const auto badges = [this] {
        return std::make_pair(Shown("UI/HUD/TopBar/ClosedBadge"), Shown("UI/HUD/TopBar/OpenBadge"));
    };
    EXPECT_EQ(badges(), std::make_pair(true, false));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_EQ(badges(), std::make_pair(false, true)) << "open";
    StepSeconds(2.0);
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_EQ(badges(), std::make_pair(true, false)) << "closed again";
    StepSeconds(2.0);
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn", "enter Showroom/Office/Bed/SleepArea",
                      "press UI/Actions/SleepBtn", "frames 2"}));
    EXPECT_EQ(badges(), std::make_pair(true, false)) << "closed by going to sleep";
}

// The bike's delivery shot takes the interface out of view and gives it back as it was: the first run's hints
// the player has not dismissed yet are still there, and the speed of play stays the one chosen. The shot
// lasts its three seconds of the player's time at any speed.
TEST_F(InterfaceBehavioursTest, TheDeliveryShotGivesTheInterfaceBackAsItWas) {
    ASSERT_TRUE(Shown("UI/HUD/Hint"));
    ASSERT_TRUE(Shown("UI/HUD/ControlsHint"));
    ASSERT_TRUE(Play({"press UI/BusinessBar/Speed4", "enter Showroom/Office/ComputerDesk/UseArea",
                      "press UI/Actions/ComputerBtn", "press UI/Computer/Pages/Sedan/Entry0"}));
    StepSeconds(2.0);
    ASSERT_TRUE(Shown("Lot/Parking/DeliveryCutscene")) << "two seconds into the shot, even at 4x";
    for (const char* hidden : {"UI/HUD/Hint", "UI/HUD/ControlsHint", "UI/BusinessBar", "UI/PlayerControls"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
        EXPECT_TRUE(Find(hidden).ActiveInScene()) << hidden << " is out of view, not switched off";
    }
    EXPECT_EQ(GetTime().gameSpeed, 4.0) << "the shot plays at the chosen speed";
    StepSeconds(1.5);
    EXPECT_FALSE(Shown("Lot/Parking/DeliveryCutscene"));
    EXPECT_TRUE(Shown("UI/HUD/Hint")) << "the welcome hint is still there";
    EXPECT_EQ(Find("UI/HUD/Hint").GetTransform().LocalScale(), engine::Vec3(1.0f))
        << "and does not pop in again";
    EXPECT_TRUE(Shown("UI/HUD/ControlsHint")) << "the controls hint is still there";
    EXPECT_EQ(GetTime().gameSpeed, 4.0);
    ASSERT_TRUE(Play({"press UI/HUD/Hint/GotIt", "press UI/HUD/ControlsHint/GotIt"}))
        << "and both can be dismissed";
}

// Paused from the speed bar, the game still shows the delivery to its end and stays paused after it (the bar
// that would resume it is out of view during the shot).
TEST_F(InterfaceBehavioursTest, TheDeliveryShotEndsWhileTheGameIsPaused) {
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "key Space", "press UI/Computer/Pages/Sedan/Entry0"}));
    ASSERT_EQ(GetTime().gameSpeed, 0.0);
    ASSERT_TRUE(Shown("Lot/Parking/DeliveryCutscene"));
    StepSeconds(3.5);
    EXPECT_FALSE(Shown("Lot/Parking/DeliveryCutscene"));
    EXPECT_TRUE(Shown("UI/BusinessBar/Speed1"));
    EXPECT_EQ(GetTime().gameSpeed, 0.0);
}

TEST_F(InterfaceBehavioursTest, TheWorkshopDoorSwingsOpenForThePlayerAndClosesBehind) {
    ASSERT_TRUE(Play({"enter Lot/Workshop/Door", "wait 1"}));
    const float open = engine::ToEuler(Find("Lot/Workshop/Door/LeafFar").GetTransform().LocalRotation()).y;
    EXPECT_NEAR(open, 100.0f, 0.5f);
    // Walked away (the open door's volume is off, so it cannot be left): the door closes on its own.
    ASSERT_TRUE(Play({"enter Showroom/Office/Bed/SleepArea", "wait 5"}));
    const float closed = engine::ToEuler(Find("Lot/Workshop/Door/LeafFar").GetTransform().LocalRotation()).y;
    EXPECT_NEAR(std::remainder(closed, 360.0f), 0.0f, 0.5f);
}

} // namespace
