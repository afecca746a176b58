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
