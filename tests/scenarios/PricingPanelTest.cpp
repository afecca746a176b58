/*
 * Follows the price of one bike through the pricing panel: the suggested value, a confirmed price,
 * a refused one and a cancelled edit, checking the stand and its buttons after each.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

using PricingPanelTest = GameplaySceneWorld;

TEST_F(PricingPanelTest, ThePanelOpensOnTheValueWarnsOnlyOfABadPriceAndTheStandsButtonsFollowAtOnce) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    ASSERT_TRUE(Shown(ui->pricingPanel));
    EXPECT_EQ(ui->input_CarSalePrice->GetText(), "3000");
    EXPECT_FALSE(Shown("UI/PricingPanel/PriceWarning"));
    // The limits shown for a bike worth 3000 are 90% and 120% of that value: 2700 and 3600.
    EXPECT_EQ(ui->carMinRange->text, "2700");
    EXPECT_EQ(ui->carMaxRange->text, "3600");

    // Still in the stand's volume: its buttons are those of a bike for sale without walking out and in.
    ASSERT_TRUE(Play({"press UI/PricingPanel/Confirm"}));
    EXPECT_FALSE(Shown(ui->pricingPanel));
    EXPECT_EQ(Stand("Stand1")->salePrice, 3000);
    EXPECT_FALSE(Shown(ui->carBuyBtn));
    EXPECT_TRUE(Shown(ui->updateCarPriceBtn));
    EXPECT_TRUE(Shown(ui->carRotateBtn));
    EXPECT_TRUE(registry->PlayerInputs->Enabled());

    // 9999 is above the 3600 limit, so Confirm brings up the warning and leaves the panel open for
    // a new entry.
    ASSERT_TRUE(Play({"press GUIManage.updateCarPriceBtn", "press GUIManage.input_CarSalePrice", "type 9999",
                      "press UI/PricingPanel/Confirm"}));
    EXPECT_TRUE(Shown("UI/PricingPanel/PriceWarning"));
    // 3500 is within the limits, so typing it clears the warning before Confirm is pressed. It is
    // never confirmed, which lets the final 3000 prove that Cancel discards it.
    ASSERT_TRUE(Play({"press GUIManage.input_CarSalePrice", "type 3500"}));
    EXPECT_FALSE(Shown("UI/PricingPanel/PriceWarning"));
    ASSERT_TRUE(Play({"press UI/PricingPanel/Cancel"}));
    EXPECT_FALSE(Shown(ui->pricingPanel));
    EXPECT_EQ(Stand("Stand1")->salePrice, 3000) << "cancel keeps the price";
    EXPECT_TRUE(registry->PlayerInputs->Enabled());
}

} // namespace
