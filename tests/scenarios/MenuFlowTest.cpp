/*
 * Drives one round trip from the dealership to the menu and back with simulated presses, checking
 * that a bike left for sale is still on its stand with its price and the cash unchanged.
 */
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

using MenuFlowTest = GameplaySceneWorld;

TEST_F(MenuFlowTest, LeavingForTheMenuAndPressingPlayComesBackToTheSameShowroom) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3200", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand1",
                      "press UI/HUD/TopBar/PauseBtn", "press UI/PausePanel/MainMenu", "frames 2"}));
    EXPECT_EQ(GetWorld().FindByPath("UI"), nullptr) << "the dealership is gone";
    ASSERT_NE(GetWorld().FindByPath("MenuUI/MainPage/Play"), nullptr) << "the menu is up";

    ASSERT_TRUE(Play({"press MenuUI/MainPage/Play", "press MenuUI/WardrobePage/Next",
                      "press MenuUI/LevelPage/PlayLevel", "wait 2.6"}));
    ASSERT_NE(GameManager::Instance, nullptr) << "the dealership is back";
    // The stand is looked up only now because the scene it stood in before is gone, so a pointer
    // taken earlier would be stale.
    BaseHandler* stand = Find("Showroom/Stands/Stand1").GetComponent<BaseHandler>();
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(stand->salePrice, 3200);
    // The starting 60000 less the bike's cost of 3000. The 3200 is only asked, not yet paid by
    // anyone.
    EXPECT_EQ(Cash(), "57000");
}

} // namespace
