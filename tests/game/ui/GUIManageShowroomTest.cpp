/*
 * Drives the showroom purchases, naming and opening through GUIManage and checks cash, stored
 * keys, visible panels and the events sent by DelegatesManager. The fixture subscribes after the
 * base set-up, so start-up events stay out of the list, and its handlers append to one shared
 * vector. A test presses a button through ui, then drains that vector with Heard() to compare the
 * events and their order. The delegates are static and outlive a test, so the fixture has to
 * unsubscribe in TearDown.
 */
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/core/DelegatesManager.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/game/ui/InterfaceTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The computer's showroom purchases, with every showroom event written down as "event:argument".
class GUIManageShowroomTest : public InterfaceTestWorld {
protected:
    // The base set-up comes first because the registry and the scene used below come from it. Sign
    // starts inactive so that a test can see a purchase show it.
    void SetUp() override {
        InterfaceTestWorld::SetUp();
        Listen();
        Build(R"({"name": "Sign", "active": false})");
        engine::GameObject& rig = CreateObject("RigInputs");
        inputs = rig.AddComponent<engine::Image>();
        registry->PlayerInputs = inputs;
    }
    // The handlers capture this, so they go before the fixture does; a later event would otherwise
    // write into a destroyed list.
    void TearDown() override {
        Unlisten();
        InterfaceTestWorld::TearDown();
    }

    void Listen() {
        // A braced list is evaluated left to right, so the ids keep this order and Unlisten() can
        // address them by index: 0 purchased, 1 side, 2 upper, 3 open.
        ids_ = {DelegatesManager::onPurchasedShowroom.Subscribe(
                    [this](bool on) { heard.push_back(std::string("bought:") + (on ? "1" : "0")); }),
                DelegatesManager::onShowroomSideUpgrade.Subscribe(
                    [this](bool on) { heard.push_back(std::string("side:") + (on ? "1" : "0")); }),
                DelegatesManager::onShowroomUpperUpgrade.Subscribe(
                    [this](bool on) { heard.push_back(std::string("upper:") + (on ? "1" : "0")); }),
                DelegatesManager::isShowroomOpen.Subscribe(
                    [this](bool on) { heard.push_back(std::string("open:") + (on ? "1" : "0")); })};
        // This event carries no argument, so its listener id belongs to another MulticastEvent
        // type and is kept apart from ids_.
        nameId_ = DelegatesManager::onChangedShowroomName.Subscribe([this] { heard.push_back("name"); });
    }
    void Unlisten() {
        DelegatesManager::onPurchasedShowroom.Unsubscribe(ids_[0]);
        DelegatesManager::onShowroomSideUpgrade.Unsubscribe(ids_[1]);
        DelegatesManager::onShowroomUpperUpgrade.Unsubscribe(ids_[2]);
        DelegatesManager::isShowroomOpen.Unsubscribe(ids_[3]);
        DelegatesManager::onChangedShowroomName.Unsubscribe(nameId_);
    }
    // Hands over the events and empties the list, so an expectation covers just what happened
    // since the previous call. Called without using the result, it discards old events.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
    void Type(const std::string& text) {
        Find("UI/input_ShowroomName").GetComponent<engine::InputField>()->SetText(text);
    }

    std::vector<std::string> heard;
    engine::Image* inputs = nullptr;

private:
    std::vector<MulticastEvent<void(bool)>::ListenerId> ids_;
    MulticastEvent<void()>::ListenerId nameId_ = 0;
};

TEST_F(GUIManageShowroomTest, ExactlyFiftyThousandBuysTheShowroomAndLeavesNothing) {
    SetCash(50000);
    // Reset after SetCash, so that the count below can come only from the purchase taking 50000 -
    // 50000 = 0.
    cashZero = 0;
    ui->BuyShowroom(&Find("Sign"));
    EXPECT_EQ(Cash(), "0");
    EXPECT_EQ(cashZero, 1) << "cash reaching zero is announced";
    EXPECT_EQ(Store().GetInt("ShowroomPurchased"), 1);
    EXPECT_TRUE(Shown("Sign"));
    // The sign hears of the purchase and reads the owned showroom's name.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"bought:1", "name"}));
    EXPECT_EQ(Label("UI/cash"), "0");
}

TEST_F(GUIManageShowroomTest, EachPurchaseWithTooLittleCashOnlyShowsTheNotice) {
    struct Case {
        const char* name;
        void (*buy)(GUIManage&);
        int64_t cash;
        const char* key;
    };
    // The amounts are one short of the prices 50000, 50000 and 150000. HasKey is checked below
    // because a refused purchase must not write its key at all, not even as 0.
    const Case cases[] = {
        {"showroom", [](GUIManage& ui) { ui.BuyShowroom(nullptr); }, 49999, "ShowroomPurchased"},
        {"side extension", [](GUIManage& ui) { ui.BuyShowroomSideUpgrade(); }, 49999, "ShowroomSideUpgrade"},
        {"upper floor", [](GUIManage& ui) { ui.BuyShowroomUpperFloorUpgrade(); }, 149999,
         "ShowroomUpperFloorUpgrade"},
    };
    for (const Case& c : cases) {
        // The previous case left the notice showing, so it is hidden again; otherwise the next
        // check would pass without a new notice.
        Find("UI/notEnoghCash").SetActive(false);
        SetCash(c.cash);
        c.buy(*ui);
        EXPECT_TRUE(Shown("UI/notEnoghCash")) << c.name;
        EXPECT_EQ(Cash(), std::to_string(c.cash)) << c.name;
        EXPECT_FALSE(Store().HasKey(c.key)) << c.name;
        EXPECT_TRUE(Heard().empty()) << c.name;
    }
}

TEST_F(GUIManageShowroomTest, TheExtensionsChargeTheirPricesOnceAndAnnounceIt) {
    // 300000 - 50000 - 50000 - 150000 leaves 50000.
    SetCash(300000);
    ui->BuyShowroom(nullptr);
    ui->BuyShowroomSideUpgrade();
    ui->BuyShowroomUpperFloorUpgrade();
    EXPECT_EQ(Cash(), "50000");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"bought:1", "name", "side:1", "upper:1"}));
    EXPECT_EQ(Store().GetInt("ShowroomSideUpgrade"), 1);
    EXPECT_EQ(Store().GetInt("ShowroomUpperFloorUpgrade"), 1);

    // The remaining 50000 would still pay for a showroom or a side extension, so an unchanged
    // balance shows that ownership stops the sale. It would not pay for the upper floor, and the
    // absent notice shows that ownership is checked before cash.
    ui->BuyShowroom(&Find("Sign"));
    ui->BuyShowroomSideUpgrade();
    ui->BuyShowroomUpperFloorUpgrade();
    EXPECT_EQ(Cash(), "50000") << "nothing bought twice";
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_FALSE(Shown("UI/notEnoghCash"));
}

TEST_F(GUIManageShowroomTest, TheNextSceneReplaysWhatWasBought) {
    SetCash(100000);
    ui->BuyShowroom(nullptr);
    ui->BuyShowroomSideUpgrade();
    // Throws away the events of the purchases themselves, leaving only the replay of the second
    // interface.
    Heard();
    Build(R"({"name": "NextVisitUI", "components": [{"type": "GUIManage"}]})");
    StepFrames(1);
    const std::vector<std::string> replay = Heard();
    // The name comes before the three flags, and an extension that was not bought is still
    // announced, as 0.
    EXPECT_EQ(replay, (std::vector<std::string>{"name", "bought:1", "side:1", "upper:0"}));
}

TEST_F(GUIManageShowroomTest, ANameIsStoredOnlyWhenTypedAndCancellingShowsTheStoredOne) {
    Type("");
    ui->ChangeShowroomName();
    EXPECT_TRUE(Heard().empty()) << "an empty name is ignored without a message";
    EXPECT_EQ(settings.ShowroomName(), "For Sale");

    Type("Moto Palace");
    ui->ChangeShowroomName();
    EXPECT_EQ(Store().GetString("ShowroomName"), "Moto Palace");
    EXPECT_EQ(Heard(), std::vector<std::string>{"name"});

    Type("Half typed");
    ui->CancelShowroomName();
    EXPECT_EQ(settings.ShowroomName(), "Moto Palace");
    EXPECT_EQ(Heard(), std::vector<std::string>{"name"}) << "the signs show the stored name again";
}

TEST_F(GUIManageShowroomTest, ClosingTheNameEditorGivesWalkingBackOnlyWithTheComputerClosed) {
    // Walking starts switched off, so the last expectation sees a real change.
    inputs->SetEnabled(false);
    Find("UI/computer").SetActive(true);
    ui->SetPlayerInputsOnEditNameClose();
    EXPECT_FALSE(inputs->Enabled()) << "the computer keeps the player still";
    Find("UI/computer").SetActive(false);
    ui->SetPlayerInputsOnEditNameClose();
    EXPECT_TRUE(inputs->Enabled());
}

TEST_F(GUIManageShowroomTest, OpeningAndClosingAnnounceItAndADueBillKeepsItClosed) {
    for (const bool open : {true, false, true}) {
        // A successful press hides this control, so it is shown again before the next one.
        Find("UI/showroomOpenCloseBtn").SetActive(true);
        ui->OpenCloseShowroom();
        EXPECT_EQ(ui->isShowroomOpen, open);
        EXPECT_FALSE(Shown("UI/showroomOpenCloseBtn"));
    }
    EXPECT_EQ(Heard(), (std::vector<std::string>{"open:1", "open:0", "open:1"}));

    // The loop ended open, so this press closes the showroom. The refusal below then meets an
    // attempt to open, and Heard() drops the event of this closing.
    ui->OpenCloseShowroom();
    settings.SetIsBillsPayable(true);
    Heard();
    Find("UI/showroomOpenCloseBtn").SetActive(true);
    ui->OpenCloseShowroom();
    EXPECT_FALSE(ui->isShowroomOpen);
    EXPECT_TRUE(Shown("UI/payBill"));
    EXPECT_TRUE(Shown("UI/showroomOpenCloseBtn")) << "a refused opening leaves the control where it was";
    EXPECT_TRUE(Heard().empty());
}

} // namespace
