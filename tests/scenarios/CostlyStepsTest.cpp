/*
 * Plays purchases in the gameplay scene through scripted presses and checks when the confirm panel
 * steps in, what its question says and what each answer does to the cash. A test first walks to
 * the computer or a stand, presses a purchase button, reads the question, then presses Cancel or
 * Confirm and compares cash, ownership and the page's labels. The expected sums all start from an
 * opening cash of 60000, shifted with AddCash where a test needs to be just above or below a
 * limit. The last two tests carry the same rules through a night to the unpaid bill.
 */
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/core/DelegatesEventHandler.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Strings.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Steps that cost much, or that tie the player to a cost every night, ask first and say what they cost.
class CostlyStepsTest : public GameplaySceneWorld {
protected:
    bool AtTheShowroomPage() {
        // The page stays open after a cancelled or confirmed purchase, so a test calls this once
        // and then presses the purchase buttons directly.
        return Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                     "press UI/Computer/Tabs/Showroom"});
    }
    bool Asking() { return Shown("UI/ConfirmPanel"); }
    std::string Sign() {
        // A sign without its handler or its text gives an empty string, so the comparison in the
        // test fails instead of a null pointer being followed.
        const auto* sign = Find("Showroom/Sign").GetComponent<DelegatesEventHandler>();
        return sign && sign->text ? sign->text->text : std::string();
    }
    std::string Question() { return ui->confirmMessage ? ui->confirmMessage->text : std::string(); }
    bool Sleep() {
        // Covers the whole night, waking up included, so the next day has begun when this returns
        // and a bill that fell due overnight can be checked.
        return Play(
            {"enter Showroom/Office/Bed/SleepArea", "press UI/Actions/SleepBtn", "press UI/Night/WakeBtn"});
    }

    // The same instance the game writes to, so purchases, gold and the bill are read here without
    // going through the interface.
    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(CostlyStepsTest, TheShowroomIsBoughtOnlyOnceConfirmedAndTheQuestionNamesThePriceAndTheNightlyBill) {
    ASSERT_TRUE(AtTheShowroomPage());
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom"}));
    ASSERT_TRUE(Asking());
    // The question has to carry both costs: the price paid once and the sum that returns each
    // night.
    EXPECT_NE(Question().find("$50000"), std::string::npos) << Question();
    EXPECT_NE(Question().find("$500 every night"), std::string::npos) << Question();
    EXPECT_EQ(Cash(), "60000") << "nothing is paid before the answer";

    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Cancel"}));
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Cash(), "60000");
    EXPECT_EQ(settings.ShowroomPurchased(), 0);
    EXPECT_TRUE(Shown("Lot/ForSaleBoard"));
    EXPECT_EQ(Sign(), Strings::DEFAULT_SHOWROOM_NAME);

    // Cancel must leave nothing behind that blocks a second try, so the same button asks again,
    // and this time 60000 - 50000 leaves 10000.
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom", "press UI/ConfirmPanel/Confirm"}));
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Cash(), "10000");
    EXPECT_GT(settings.ShowroomPurchased(), 0);
    EXPECT_EQ(Sign(), Strings::EDIT_SHOWROOM_NAME) << "the sign follows the purchase at once";
    // A second press of Confirm has nothing left to carry out.
    ui->ConfirmPending();
    EXPECT_EQ(Cash(), "10000");
}

TEST_F(CostlyStepsTest, EachExtensionAsksWithItsPriceAndCancelKeepsTheCash) {
    // 60000 + 250000 - 50000 for the showroom leaves 260000, enough for the side extension at
    // 50000 as well as the upper floor at 150000. With less, a button could be out of reach and no
    // question would appear.
    ui->AddCash(250000);
    ASSERT_TRUE(AtTheShowroomPage());
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom", "press UI/ConfirmPanel/Confirm"}));
    // Taken after the showroom is paid for, so that only the extensions could change it from here
    // on.
    const std::string before = Cash();
    struct Case {
        const char* button;
        int32_t price;
        // Pointing to the getter lets one loop body check a different upgrade for each case.
        int32_t (GameSettingsData::*built)() const;
    };
    for (const Case& extension : {Case{"BuySide", GameSettingsData::SHOWROOM_SIDE_UPGRADE_PRICE,
                                       &GameSettingsData::ShowroomSideUpgrade},
                                  Case{"BuyUpper", GameSettingsData::SHOWROOM_UPPER_FLOOR_UPGRADE_PRICE,
                                       &GameSettingsData::ShowroomUpperFloorUpgrade}}) {
        SCOPED_TRACE(extension.button);
        ASSERT_TRUE(Play({std::string("press UI/Computer/Pages/Showroom/") + extension.button}));
        ASSERT_TRUE(Asking());
        // The price comes from the game's own constant, so the question must follow it if the
        // constant changes.
        EXPECT_NE(Question().find("$" + std::to_string(extension.price)), std::string::npos) << Question();
        ASSERT_TRUE(Play({"press UI/ConfirmPanel/Cancel"}));
        EXPECT_EQ(Cash(), before);
        // The inner parentheses are required, because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((settings.*extension.built)(), 0);
    }
}

// What the cash does not cover looks out of reach and says what is missing; the price stays as it is.
TEST_F(CostlyStepsTest, AShowroomPurchaseOutOfReachCannotBePressedAndSaysWhatIsMissing) {
    const auto pressable = [&](const std::string& button) {
        return Find("UI/Computer/Pages/Showroom/" + button).GetComponent<engine::Button>()->IsInteractable();
    };
    const auto text = [&](const std::string& label) {
        return Find("UI/Computer/Pages/Showroom/" + label).GetComponent<engine::RichText>()->text;
    };
    ASSERT_TRUE(AtTheShowroomPage());
    // With 60000 in hand both 50000 purchases are within reach, while the upper floor is short by
    // 150000 - 60000 = 90000. The side extension can be pressed even before the showroom is owned,
    // so it is the cash that decides here.
    EXPECT_TRUE(pressable("BuyShowroom"));
    EXPECT_TRUE(pressable("BuySide"));
    EXPECT_FALSE(pressable("BuyUpper"));
    EXPECT_EQ(text("UpperPrice"), "150000");
    EXPECT_EQ(text("UpperShortfall"), "You need $90000 more");
    EXPECT_EQ(text("SideShortfall"), "");

    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom", "press UI/ConfirmPanel/Confirm"}));
    EXPECT_FALSE(Shown("UI/Computer/Pages/Showroom/ShowroomPrice")) << "no price beside what is owned";
    // The purchase leaves 10000, so both shortfalls grow by the 50000 spent: 50000 - 10000 = 40000
    // for the side and 150000 - 10000 = 140000 for the upper floor.
    EXPECT_FALSE(pressable("BuySide")) << "10000 left";
    EXPECT_EQ(text("SidePrice"), "50000");
    EXPECT_EQ(text("SideShortfall"), "You need $40000 more");
    EXPECT_EQ(text("UpperShortfall"), "You need $140000 more");

    // Cash coming in while the page is open brings it back within reach.
    ui->AddCash(40000);
    // 10000 + 40000 is exactly the price, and exact cash is enough. No frame is stepped in
    // between, so the page has to refresh as part of the cash change.
    EXPECT_TRUE(pressable("BuySide"));
    EXPECT_EQ(text("SideShortfall"), "");
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuySide", "press UI/ConfirmPanel/Confirm"}));
    EXPECT_GT(settings.ShowroomSideUpgrade(), 0);
    EXPECT_FALSE(Shown("UI/Computer/Pages/Showroom/SideShortfall"));
}

TEST_F(CostlyStepsTest, ABikeOverATenthOfTheCashAsksFirstAndACheapOneIsBoughtAtOnce) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    // A tenth of 60000 is 6000, and 3000 stays below it.
    EXPECT_FALSE(Asking()) << "3000 of 60000 is not worth a question";
    EXPECT_EQ(Cash(), "57000");

    // A negative amount takes cash away: 57000 - 37000 = 20000, whose tenth is 2000, so the same
    // 3000 bike now needs a question.
    ui->AddCash(-37000);
    // The first stand already holds a bike, so the second purchase needs another empty one.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand2", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    ASSERT_TRUE(Asking()) << "3000 of 20000 is";
    EXPECT_NE(Question().find("$3000"), std::string::npos) << Question();
    EXPECT_EQ(Cash(), "20000");
    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Confirm"}));
    EXPECT_EQ(Cash(), "17000");
    // The confirmed purchase must still reach the stand the player was at when the question came
    // up.
    BaseHandler* stand = Stand("Stand2");
    ASSERT_NE(stand, nullptr);
    EXPECT_NE(stand->placedCar.Get(), nullptr);
}

// With the showroom bought and 185 left, the bill of the first night cannot be paid and the showroom cannot
// open; with no gold and no ad to watch, only the loan offered at the bill keeps the game going.
TEST_F(CostlyStepsTest, APlayerWhoCannotPayTheBillIsOfferedTheLoanWithoutAnAd) {
    ASSERT_TRUE(AtTheShowroomPage());
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom", "press UI/ConfirmPanel/Confirm",
                      "press UI/Computer/Close"}));
    // 10000 - 9815 = 185, which is less than the nightly 500.
    ui->AddCash(-9815);
    ASSERT_EQ(Cash(), "185");
    ASSERT_TRUE(Sleep());
    // True means that a bill is waiting, not that the cash covers it: it holds here with 185 in
    // hand and turns false once the bill is paid.
    ASSERT_TRUE(settings.IsBillsPayable());

    ASSERT_TRUE(Play({"press UI/HUD/TopBar/BillsBtn", "press UI/BillsPanel/Pay"}));
    EXPECT_TRUE(Shown(ui->notEnoghCashPay));
    ASSERT_TRUE(Asking());
    EXPECT_NE(Question().find("$5000"), std::string::npos) << Question();
    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Confirm"}));
    // Accepting the loan only adds its 5000 to the 185. The bill stays open until Pay is pressed
    // again, which takes 500 and leaves 4685.
    EXPECT_EQ(Cash(), "5185");

    ASSERT_TRUE(Play({"press UI/BillsPanel/Pay"}));
    EXPECT_EQ(Cash(), "4685");
    EXPECT_FALSE(settings.IsBillsPayable());
    ASSERT_TRUE(Play({"press UI/HUD/OpenCloseBtn"}));
    EXPECT_TRUE(ui->isShowroomOpen) << "the next day's trade can begin";
}

// A bike on a stand is no way out: the showroom stays shut, so nobody can buy it, until the bill is paid.
// Gold is: it buys cash at the computer, so the loan is not handed out to a player who holds enough.
TEST_F(CostlyStepsTest, BikesOnTheStandsDoNotPayTheBillButGoldForCashDoes) {
    // This bike costs less than a tenth of the cash, so the script goes straight on to pricing
    // without answering a question.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3300", "press UI/PricingPanel/Confirm"}));
    ASSERT_TRUE(AtTheShowroomPage());
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/BuyShowroom", "press UI/ConfirmPanel/Confirm",
                      "press UI/Computer/Close"}));
    // 60000 - 3000 for the bike - 50000 for the showroom = 7000, and 7000 - 6815 = 185.
    ui->AddCash(-6815);
    ASSERT_EQ(Cash(), "185");
    ASSERT_TRUE(Sleep());
    ASSERT_TRUE(Play({"press UI/HUD/OpenCloseBtn"}));
    EXPECT_FALSE(ui->isShowroomOpen) << "the bill comes first";
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/BillsBtn", "press UI/BillsPanel/Pay"}));
    EXPECT_TRUE(Shown(ui->notEnoghCashPay));
    ASSERT_TRUE(Asking()) << "the bike on the stand cannot be sold while the showroom is shut";
    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Cancel"}));
    EXPECT_EQ(Cash(), "185");

    // Cash stays at 185, so the gold is the only difference from the attempt before, where the
    // loan was offered.
    settings.SetGold(10);
    ASSERT_TRUE(Play({"press UI/BillsPanel/Pay"}));
    EXPECT_TRUE(Shown(ui->notEnoghCashPay));
    EXPECT_FALSE(Asking()) << "10 gold buy $5000 at the computer";
    EXPECT_EQ(Cash(), "185");
}

} // namespace
