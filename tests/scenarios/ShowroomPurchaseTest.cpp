/*
 * Buys the showroom and both extensions through the computer, names the showroom, and checks that
 * everything is built both at once and after a reload. ExpectBuilt holds the checks common to the
 * two moments. NotifyQuit has to come before Reload, as the second visit is rebuilt from the
 * stored state.
 */
#include "engine/ui/Text.h"
#include "game/core/DelegatesEventHandler.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

class ShowroomPurchaseTest : public GameplaySceneWorld {
protected:
    void ExpectBuilt() {
        EXPECT_FALSE(Shown("Lot/ForSaleBoard"));
        EXPECT_TRUE(Shown("Showroom/Extensions/SideHall"));
        EXPECT_FALSE(Shown("Showroom/Walls/Right")) << "the side wall opens onto the hall";
        EXPECT_TRUE(Shown("Showroom/Extensions/UpperFloor"));
        // The page entries are read by their own flags, because after the reload the computer has
        // not been opened.
        EXPECT_TRUE(Find("UI/Computer/Pages/Showroom/Owned").ActiveSelf());
        EXPECT_FALSE(Find("UI/Computer/Pages/Showroom/BuyShowroom").ActiveSelf());
    }
};

TEST_F(ShowroomPurchaseTest, TheShowroomAndBothExtensionsBoughtAtTheComputerAreBuiltAndStayBuilt) {
    EXPECT_TRUE(Shown("Lot/ForSaleBoard"));
    EXPECT_FALSE(Shown("Showroom/Extensions/SideHall"));
    ui->AddCash(250000);
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyShowroom",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Pages/Showroom/BuySide",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Pages/Showroom/BuyUpper",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Pages/Showroom/Name",
                      R"(type "Moto Palace")", "press UI/Computer/Pages/Showroom/SaveName"}));
    // 60000 at the start plus 250000 added, so the three purchases together cost exactly 250000.
    EXPECT_EQ(Cash(), "60000");
    ExpectBuilt();
    auto* sign = Find("Showroom/Sign").GetComponent<DelegatesEventHandler>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->text->text, "Moto Palace");

    // The stored state is replayed on the next visit.
    GetWorld().NotifyQuit();
    ASSERT_TRUE(Reload());
    ExpectBuilt();
    // The sign is looked up again instead of going through the pointer taken before the reload.
    EXPECT_EQ(Find("Showroom/Sign").GetComponent<DelegatesEventHandler>()->text->text, "Moto Palace");
}

} // namespace
