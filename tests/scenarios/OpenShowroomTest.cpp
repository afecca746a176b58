#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Decimal.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace {

// Long enough for a visitor to come in off any route, look the bike over and make up its mind a few times.
constexpr double LONGEST_WAIT_SECONDS = 300.0;

using OpenShowroomTest = GameplaySceneWorld;

// The control waits out its cool-down in place: where the button was, a greyed one says how long until it
// can be pressed again, and the button comes back in its place.
TEST_F(OpenShowroomTest, TheOpenCloseControlStaysInPlaceCountingDownItsCoolDown) {
    const auto rectOf = [&](const std::string& path) {
        return Find(path).GetComponent<engine::RectTransform>()->ScreenRect({1280.0f, 720.0f});
    };
    const auto waitText = [&](const std::string& label) {
        return Find("UI/HUD/OpenCloseCooldown/" + label).GetComponent<engine::Text>()->text;
    };
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn", "frames 1"}));
    EXPECT_FALSE(Shown(ui->showroomOpenCloseBtn));
    ASSERT_TRUE(Shown("UI/HUD/OpenCloseCooldown/CloseWait"));
    EXPECT_FALSE(Shown("UI/HUD/OpenCloseCooldown/OpenWait"));
    EXPECT_EQ(rectOf("UI/HUD/OpenCloseCooldown/CloseWait"), rectOf("UI/HUD/OpenCloseBtn"));
    EXPECT_EQ(waitText("CloseWait"), "Close showroom\nin 1.5 s");
    StepSeconds(1.0);
    EXPECT_EQ(waitText("CloseWait"), "Close showroom\nin 0.5 s");
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->showroomOpenCloseBtn); }, 1.0));
    EXPECT_FALSE(Shown("UI/HUD/OpenCloseCooldown"));

    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn", "frames 1"}));
    EXPECT_FALSE(GameManager::IsShowroomOpen);
    EXPECT_TRUE(Shown("UI/HUD/OpenCloseCooldown/OpenWait"));
    EXPECT_FALSE(Shown("UI/HUD/OpenCloseCooldown/CloseWait"));
    EXPECT_EQ(waitText("OpenWait").rfind("Open showroom\nin 1.", 0), 0u) << waitText("OpenWait");
    EXPECT_TRUE(StepUntil([&] { return Shown(ui->showroomOpenCloseBtn); }, 2.0));
}

TEST_F(OpenShowroomTest, ACustomerComesToTheStockedStandAndTheOfferIsAccepted) {
    // A bike on Stand1 at its value, and a guard so that a thief only peeks.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3000", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand1"}));
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Guards", "press UI/Computer/Pages/Guards/Entry0",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Close"}));
    EXPECT_TRUE(Shown("Guards/Guard0"));
    EXPECT_TRUE(Shown(ui->guardHired));

    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_TRUE(GameManager::IsShowroomOpen);
    EXPECT_TRUE(Shown("Showroom/OpenSign/Open"));
    EXPECT_FALSE(Shown(ui->showroomOpenCloseBtn));
    StepSeconds(2.0);
    EXPECT_TRUE(Shown(ui->showroomOpenCloseBtn)) << "the control comes back to close the showroom again";
    EXPECT_TRUE(Shown("UI/HUD/OpenCloseBtn/CloseLabel"));

    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    ASSERT_TRUE(StepUntil([&] { return stand->isPriceOffered; }, LONGEST_WAIT_SECONDS))
        << "no customer made an offer";
    EXPECT_TRUE(Shown(ui->offerPlaced));
    // The customer made it to the stand's stopping spot on the walkable floor.
    engine::GameObject* customer = stand->customerObj.Get();
    ASSERT_NE(customer, nullptr);
    EXPECT_LT(glm::distance(customer->GetTransform().Position(),
                            stand->stoppingPosition->GetTransform().Position()),
              1.0f);
    const int32_t offer = stand->offeredPrice;
    EXPECT_GE(offer, 3000 * 40 / 100);
    EXPECT_LE(offer, 3000);

    // The open showroom's running cost may have been taken meanwhile.
    const Decimal beforeSale = GameSettingsData::Instance().Cash();
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press UI/Actions/OfferAcceptBtn/Accept"}));
    EXPECT_EQ(GameSettingsData::Instance().Cash(), beforeSale + Decimal(offer));
    EXPECT_FALSE(stand->isHadCarForSale);
    EXPECT_TRUE(registry->purchasedCars.empty());
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

} // namespace
