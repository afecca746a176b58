#include "tests/scenarios/InterfaceLayout.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/floor/BaseHandler.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The dealership's interface in each state a player meets, at the window's usual size and at the smallest
// it can be made: no two controls overlap, nothing shows through a panel, every text fits its box and
// everything lies on the screen.
class InterfaceLayoutTest : public GameplaySceneWorld {
protected:
    void SetUp() override {
        Input().SetScreenSize({1280.0f, 720.0f});
        GameplaySceneWorld::SetUp();
        // The start-up fade covers the screen until it is over.
        StepSeconds(3.0);
    }

    engine::Input& Input() { return GetWorld().System<engine::Input>(); }

    // Lets pop-ins and fades settle, then judges the screen at both sizes.
    void Check(const std::string& state, double settle = 1.0) {
        StepSeconds(settle);
        for (const engine::Vec2 size :
             {engine::Vec2(1280.0f, 720.0f),
              engine::Vec2(engine::Window::MIN_WIDTH, engine::Window::MIN_HEIGHT)}) {
            Input().SetScreenSize(size);
            StepFrames(1);
            std::string report;
            for (const std::string& problem : LayoutProblems(GetWorld(), size)) {
                report += "\n  " + problem;
            }
            EXPECT_TRUE(report.empty()) << state << " at " << size.x << "x" << size.y << ":" << report;
        }
        Input().SetScreenSize({1280.0f, 720.0f});
    }
};

TEST_F(InterfaceLayoutTest, TheFirstRunsHintsTheHudAndItsPanels) {
    Check("the first run's hints");
    ASSERT_TRUE(Play({"press UI/HUD/Hint/GotIt", "press UI/HUD/ControlsHint/GotIt"}));
    Check("the HUD");
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/SettingsBtn"}));
    Check("the settings");
    ASSERT_TRUE(Play({"press UI/SettingsPanel/ControlsBtn"}));
    Check("the controls page");
    ASSERT_TRUE(Play(
        {"press UI/ControlsPanel/Close", "press UI/SettingsPanel/Close", "press UI/BusinessBar/FinanceBtn"}));
    Check("the finance screen");
    ASSERT_TRUE(Play({"press UI/FinancePanel/Close", "press UI/HUD/TopBar/PauseBtn"}));
    // Pausing brings an interstitial first; the panel is what stays.
    Check("the pause panel", 6.0);
}

TEST_F(InterfaceLayoutTest, AStandStockedPricedAndOffered) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1"}));
    Check("at an empty stand");
    ASSERT_TRUE(Play({"press GUIManage.carBuyBtn"}));
    for (const std::string tab : {"Sedan", "Luxury", "Super", "Used"}) {
        ASSERT_TRUE(Play({"press UI/BaseCarsPanel/Tabs/" + tab}));
        Check("the stand's " + tab + " page");
    }
    ASSERT_TRUE(Play({"press UI/BaseCarsPanel/Tabs/Sedan", "press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    Check("the pricing panel");
    ASSERT_TRUE(Play({"press GUIManage.input_CarSalePrice", "type 1", "frames 1"}));
    Check("the pricing panel's warning");
    ASSERT_TRUE(Play({"press GUIManage.input_CarSalePrice", "type 3300", "press UI/PricingPanel/Confirm"}));
    Check("a stand with a bike for sale");
    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    stand->SetOfferedPrice(3100);
    Check("an offer at the stand");
}

// From the middle of the showroom, the far stand's price lies where the day and speed panel is drawn: the
// panel stays readable (the label is left out while the panel covers it).
TEST_F(InterfaceLayoutTest, AFarStandsPriceWhereTheDayPanelIs) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand2", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry1", "press GUIManage.input_CarSalePrice",
                      "type 4200", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand2"}));
    engine::Transform& rig = Find("FPS_Player").GetTransform();
    rig.SetPosition({-1.0f, 0.5f, 5.0f});
    rig.SetRotation(engine::FromEuler({0.0f, 40.0f, 0.0f}));
    GetWorld().System<engine::PhysicsSystem>().SyncTransforms();
    StepFrames(2);
    const engine::Vec2 screen(1280.0f, 720.0f);
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    ASSERT_NE(camera, nullptr);
    const auto price = camera->WorldToScreenPoint(
        Find("Showroom/Stands/Stand2/Body/Labels/SellPrice").GetTransform().Position(), screen);
    ASSERT_TRUE(price);
    ASSERT_TRUE(Find("UI/BusinessBar")
                    .GetComponent<engine::RectTransform>()
                    ->ScreenRect(screen)
                    .Contains(price->position))
        << "the price is no longer where the panel is: move the player";
    Check("a far stand's price where the day panel is", 0.2);
}

TEST_F(InterfaceLayoutTest, PlacingAStand) {
    ASSERT_TRUE(Play({"press GUIManage.basesBtn"}));
    Check("the stands panel");
    ASSERT_TRUE(Play({"press UI/BasesPanel/List/Entry0"}));
    Check("placing a stand");
}

TEST_F(InterfaceLayoutTest, TheComputerOnEveryPageAndItsQuestions) {
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea"}));
    Check("at the computer");
    ASSERT_TRUE(Play({"press UI/Actions/ComputerBtn"}));
    for (const std::string tab : {"Sedan", "Luxury", "Super", "Used", "Guards", "Gold", "Showroom"}) {
        ASSERT_TRUE(Play({"press UI/Computer/Tabs/" + tab}));
        Check("the computer's " + tab + " page");
    }
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom"}));
    Check("the showroom's confirmation");
}

TEST_F(InterfaceLayoutTest, RidingAndTheWorkshop) {
    ASSERT_TRUE(Play({"press UI/BusinessBar/Speed2", "enter Showroom/Office/ComputerDesk/UseArea",
                      "press UI/Actions/ComputerBtn", "press UI/Computer/Pages/Sedan/Entry0"}));
    Check("the delivery", 0.5);
    // The shot is to be watched: no prompt to press ("Use computer"), and the for-sale board it passes shows
    // no label over its notice.
    EXPECT_FALSE(Shown("UI/Actions/ComputerBtn"));
    EXPECT_FALSE(Shown("Lot/ForSaleBoard/Board/Label"));
    // Nor the controls of walking and trading: only the notice, which nothing shows through.
    const char* const controls[] = {"UI/PlayerControls/BasesBtn", "UI/PlayerControls/MoveStick",
                                    "UI/HUD/OpenCloseBtn", "UI/BusinessBar"};
    for (const char* control : controls) {
        EXPECT_FALSE(Shown(control)) << control;
    }
    EXPECT_TRUE(Shown(ui->deliveredCar));
    EXPECT_EQ(ui->deliveredCar->GetComponent<engine::Image>()->color.a, 1.0f);
    ASSERT_TRUE(Play({"wait 4", "enter Lot/PlayerBikes/BikeRide_Sedan1/Entry"}));
    EXPECT_TRUE(Shown(ui->carEnterBtn)) << "the prompts come back after the shot";
    EXPECT_TRUE(Shown("Lot/ForSaleBoard/Board/Label"));
    for (const char* control : controls) {
        EXPECT_TRUE(Shown(control)) << control << " is back after the shot";
    }
    EXPECT_EQ(GetTime().gameSpeed, 2.0) << "the speed chosen before the shot";
    Check("by the ride");
    ASSERT_TRUE(Play({"press GUIManage.carEnterBtn"}));
    Check("riding");
    ASSERT_TRUE(Play({"press GUIManage.carExitBtn", "frames 2", "press UI/PlayerControls/WorkshopBtn"}));
    Check("the workshop");
}

TEST_F(InterfaceLayoutTest, TheNightTheBillsAndTheLoan) {
    ASSERT_TRUE(Play({"enter Showroom/Office/Bed/SleepArea"}));
    Check("by the bed");
    ASSERT_TRUE(Play({"press UI/Actions/SleepBtn"}));
    Check("the night", 3.0);
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn"}));
    GUIManage::SetShown(ui->billsPanel, true);
    Check("the bills");
    GUIManage::SetShown(ui->billsPanel, false);
    GUIManage::SetShown(ui->loanApprovedPanel, true);
    Check("the loan");
    // The loan offered at a bill that cannot be paid comes up over the bills panel.
    GUIManage::SetShown(ui->billsPanel, true);
    Check("the loan over the bills");
}

TEST_F(InterfaceLayoutTest, NoticesShownTogether) {
    for (const auto* notice : {&ui->carSold, &ui->guardHired, &ui->notEnoghCash, &ui->carStolen}) {
        GUIManage::SetShown(*notice, true);
    }
    Check("four notices", 0.5);
}

} // namespace
