/*
 * Plays the end of a working day through GUIManage: going to bed with its wages and bill, paying
 * that bill, taking loans, the timer that takes money at intervals, and the reminder after a
 * skipped sleep. The tests call the interface's methods as buttons would and then compare stored
 * cash, labels, shown objects and settings. Sleep is the hub: it pays the guard, makes the bill
 * due, closes the showroom and stops both timers. Timer tests count frames, so they depend on the
 * frame time, 0.02 s unless a test sets its own.
 */
#include "engine/core/Log.h"
#include "engine/data/ActionList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/core/DelegatesManager.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/ui/SleepFader.h"
#include "tests/game/ui/InterfaceTestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The interface at the end of a working day. Every ShowroomOpen raised is written down; the player's input
// component is a stand-in that only knows whether it is enabled.
class GUIManageDayCycleTest : public InterfaceTestWorld {
protected:
    // The base fixture has to be set up first, as registry comes from there.
    void SetUp() override {
        InterfaceTestWorld::SetUp();
        openListener_ =
            DelegatesManager::isShowroomOpen.Subscribe([this](bool open) { opened.push_back(open); });
        engine::GameObject& rig = CreateObject("RigInputs");
        inputs = rig.AddComponent<engine::Image>();
        registry->PlayerInputs = inputs;
    }
    void TearDown() override {
        // The delegate is static and outlives the fixture, while the listener captures this. Left
        // subscribed, it would write into a destroyed test the next time the showroom opens or
        // closes.
        DelegatesManager::isShowroomOpen.Unsubscribe(openListener_);
        InterfaceTestWorld::TearDown();
    }

    void HireGuard(int32_t salary) {
        settings.SetIsGuardHired(true);
        settings.SetGuardHirePrice(salary);
    }
    void OwnShowroom() { settings.SetShowroomPurchased(1); }
    void Hide(const std::string& path) { Find(path).SetActive(false); }
    engine::RichText& BillsLabel() { return *Find("UI/bills").GetComponent<engine::RichText>(); }
    // Frames until the stored cash changes, or none within the limit.
    std::optional<int> FramesUntilCashChanges(int limit) {
        // Compares the stored cash as text. A charge that leaves the amount as it was, such as one
        // at 0, goes unnoticed here and ends in nullopt.
        const std::string before = Cash();
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            if (Cash() != before) {
                return frame;
            }
        }
        return std::nullopt;
    }

    // Holds the raised values in order, repeats included, so a test can see an announcement that
    // changed nothing.
    std::vector<bool> opened;
    engine::Image* inputs = nullptr;

private:
    MulticastEvent<void(bool)>::ListenerId openListener_ = 0;
};

TEST_F(GUIManageDayCycleTest, SleepingChargesTheGuardAndOwesABillOnlyForAnOwnedShowroom) {
    // One night per row, with the state before it and what must be found in the morning. A salary
    // of 0 means that no guard is hired.
    struct Case {
        const char* name;
        bool owned;
        int32_t salary;
        int64_t cash;
        const char* cashAfter;
        bool billDue;
        int32_t pendingAfter;
        int cashZeroRaised;
    };
    // Wages are paid in full or not at all: with 200 against 300 the cash stays at 200 and all 300
    // become pending. Exactly 300 is enough, and reaching 0 raises the cash-zero event once.
    const Case cases[] = {
        {"not owned, guard paid", false, 300, 1000, "700", false, 0, 0},
        {"owned, guard paid", true, 300, 1000, "700", true, 0, 0},
        {"owned, salary owed", true, 300, 200, "200", true, 300, 0},
        {"salary exactly the cash", true, 300, 300, "0", true, 0, 1},
        {"no guard", true, 0, 1000, "1000", true, 0, 0},
    };
    for (const Case& c : cases) {
        // The rows share one interface, so the store, the event count and the wages message are
        // reset first. The reset has to come before OwnShowroom and HireGuard, or it would wipe
        // what they store.
        Store().DeleteAll();
        cashZero = 0;
        Hide("UI/wagesPaid");
        if (c.owned) {
            OwnShowroom();
        }
        if (c.salary > 0) {
            HireGuard(c.salary);
        }
        SetCash(c.cash);
        ui->UpdateGUI();
        ui->GoToSleep();
        EXPECT_EQ(Cash(), c.cashAfter) << c.name;
        EXPECT_EQ(Label("UI/cash"), c.cashAfter) << c.name;
        EXPECT_EQ(settings.IsBillsPayable(), c.billDue) << c.name;
        EXPECT_EQ(settings.GuardPendingSalary(), c.pendingAfter) << c.name;
        EXPECT_EQ(Shown("UI/wagesPaid"), c.salary > 0) << c.name << ": shown also when the salary is owed";
        EXPECT_EQ(cashZero, c.cashZeroRaised) << c.name;
        EXPECT_EQ(settings.IsGuardHired(), c.salary > 0) << c.name << ": an unpaid guard stays hired";
    }
}

TEST_F(GUIManageDayCycleTest, SleepingClosesTheShowroomAndTheDueBillKeepsItClosed) {
    OwnShowroom();
    ui->GoToSleep();
    EXPECT_EQ(opened, std::vector<bool>{false}) << "announced even when it was closed already";

    // The first night made a bill due, which would block the opening that follows, so it is
    // cleared by hand.
    settings.SetIsBillsPayable(false);
    ui->OpenCloseShowroom();
    ASSERT_TRUE(ui->isShowroomOpen);
    ui->GoToSleep();
    EXPECT_FALSE(ui->isShowroomOpen);
    EXPECT_EQ(opened, (std::vector<bool>{false, true, false}));

    // The second night made the bill due again, so this call asks for payment instead of opening.
    ui->OpenCloseShowroom();
    EXPECT_FALSE(ui->isShowroomOpen);
    EXPECT_TRUE(Shown("UI/payBill")) << "the next opening asks for the bill first";
}

TEST_F(GUIManageDayCycleTest, AnOwnedShowroomsBillIsPaidOnceFromTheCashLeftAfterTheGuard) {
    OwnShowroom();
    HireGuard(300);
    // Enough for two nights and one bill: 1,300 - 2 * 300 = 700, and 700 - 500 = 200.
    SetCash(1300);
    // Switched off by hand so that the later check can tell that paying switched it on.
    inputs->SetEnabled(false);
    ui->GoToSleep();
    ui->GoToSleep();
    EXPECT_EQ(Cash(), "700") << "the guard is paid every night";

    ui->OpenBillsPanel();
    EXPECT_EQ(ui->billsPayable, 500) << "two nights still owe one bill";
    EXPECT_EQ(BillsLabel().text, "500");
    EXPECT_EQ(BillsLabel().color, engine::Color::White());
    EXPECT_TRUE(Shown("UI/billsPanel"));

    ui->PayBills();
    EXPECT_EQ(Cash(), "200");
    EXPECT_EQ(Label("UI/cash"), "200");
    EXPECT_FALSE(settings.IsBillsPayable());
    EXPECT_TRUE(Shown("UI/billsPaid"));
    EXPECT_FALSE(Shown("UI/billsPanel"));
    EXPECT_TRUE(inputs->Enabled()) << "walking comes back with the panel closed";

    // A second payment finds nothing due: it shows the message and leaves the cash alone.
    ui->PayBills();
    EXPECT_TRUE(Shown("UI/alreadyBillPaid"));
    EXPECT_EQ(Cash(), "200");
}

TEST_F(GUIManageDayCycleTest, TooLittleCashLeavesTheBillDue) {
    OwnShowroom();
    HireGuard(300);
    // Too little for either debt: the guard wants 300 and the bill is 500, so both stay open and
    // the 200 are untouched.
    SetCash(200);
    ui->GoToSleep();
    ui->OpenBillsPanel();
    ui->PayBills();
    EXPECT_TRUE(Shown("UI/notEnoghCashPay"));
    EXPECT_TRUE(settings.IsBillsPayable());
    EXPECT_EQ(Cash(), "200");
    EXPECT_EQ(settings.GuardPendingSalary(), 300);
    EXPECT_TRUE(Shown("UI/billsPanel"));

    // A loan or a payment makes the "not enough" of a moment ago untrue: it goes.
    ui->GiveLoan();
    EXPECT_FALSE(Shown("UI/notEnoghCashPay"));
    // The loan has raised the cash, so it is set low again to bring the message back before the
    // paying case is tried.
    SetCash(100);
    ui->PayBills();
    ASSERT_TRUE(Shown("UI/notEnoghCashPay"));
    SetCash(700);
    ui->PayBills();
    EXPECT_TRUE(Shown("UI/billsPaid"));
    EXPECT_FALSE(Shown("UI/notEnoghCashPay"));
}

TEST_F(GUIManageDayCycleTest, WithNoBillDueThePanelGreysOutAndPaysNothing) {
    SetCash(1000);
    // Opened by hand, because the check below is that OpenBillsPanel does not close a panel that
    // is already showing.
    Find("UI/billsPanel").SetActive(true);
    ui->OpenBillsPanel();
    EXPECT_EQ(ui->billsPayable, 0);
    EXPECT_EQ(BillsLabel().color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_TRUE(Shown("UI/alreadyBillPaid"));
    EXPECT_TRUE(Shown("UI/billsPanel")) << "the panel stays as it was";
    ui->PayBills();
    EXPECT_EQ(Cash(), "1000");
}

TEST_F(GUIManageDayCycleTest, EveryLoanPaysFiveThousandAtOnce) {
    SetCash(0);
    ui->GiveLoan();
    EXPECT_EQ(Cash(), "5000");
    EXPECT_EQ(Label("UI/cash"), "5000");
    EXPECT_TRUE(Shown("UI/loanApproved"));
    EXPECT_TRUE(Shown("UI/loanApprovedPanel"));
    ui->GiveLoan();
    EXPECT_EQ(Cash(), "10000") << "no limit";
}

TEST_F(GUIManageDayCycleTest, TheDeductionTimerTakesItsAmountEveryPeriodDownToZero) {
    ui->deductionTime = 10.0f;
    ui->amountToDeduct = 50;
    SetCash(130);
    cashZero = 0;
    std::string error;
    // Started by its name through the action list and not by a direct call, so the test also fails
    // if the name is no longer registered.
    ASSERT_TRUE(engine::ActionList::Call(Find("UI"), "GUIManage.StartDeductionTimer", {}, error))
        << "the scene starts it: " << error;
    // The last charge is cut to what is there: 30 less 50 gives 0, not -20.
    for (const char* left : {"80", "30", "0"}) {
        // The limit of 600 frames lies above the 500 of a period, so a missing charge fails the
        // test instead of looping on.
        const std::optional<int> frames = FramesUntilCashChanges(600);
        ASSERT_TRUE(frames) << left;
        EXPECT_NEAR(*frames, 500, 1) << "10 s of 0.02 s frames, plus at most one";
        EXPECT_EQ(Cash(), left);
        EXPECT_EQ(Label("UI/cash"), left);
    }
    EXPECT_EQ(cashZero, 1);
    // Frames cannot be counted until a change here, since the cash stays at 0. Just over one
    // period holds exactly one more charge, visible only in the event count.
    StepSeconds(10.1);
    EXPECT_EQ(Cash(), "0") << "it keeps charging at 0 without going below";
    EXPECT_EQ(cashZero, 2);
}

// A period ends on the frame that reaches it, and the next one counts from there: the time that frame ran
// past the period is not carried over, so long frames never bring the charges closer together.
TEST_F(GUIManageDayCycleTest, TheDeductionTimerDropsWhatAFrameRunsPastThePeriod) {
    SetFrameTime(0.3);
    ui->deductionTime = 1.0f;
    ui->amountToDeduct = 10;
    SetCash(1000);
    ui->StartDeductionTimer();
    for (const char* left : {"990", "980", "970"}) {
        const std::optional<int> frames = FramesUntilCashChanges(10);
        ASSERT_TRUE(frames) << left;
        // If the 0.2 s were carried over, the second charge would come after 3 frames (0.2 + 0.9 =
        // 1.1 s), so a steady 4 tells the two behaviours apart.
        EXPECT_EQ(*frames, 4) << "1.2 s reach the period; the 0.2 s past it are dropped";
        EXPECT_EQ(Cash(), left);
    }
    StepFrames(40);
    EXPECT_EQ(Cash(), "870") << "12 s of 0.3 s frames: ten charges, not twelve";
}

TEST_F(GUIManageDayCycleTest, RestartingTheDeductionTimerKeepsItsTimeAndNeverChargesTwice) {
    ui->deductionTime = 10.0f;
    ui->amountToDeduct = 50;
    SetCash(1000);
    ui->StartDeductionTimer();
    // 6 of the 10 s pass before the restarts, which leaves 4 s or 200 frames. A restart that
    // cleared the count would need 500.
    StepSeconds(6.0);
    ui->StartDeductionTimer();
    ui->StartDeductionTimer();
    const std::optional<int> frames = FramesUntilCashChanges(600);
    ASSERT_TRUE(frames);
    EXPECT_NEAR(*frames, 200, 2) << "the 6 s already counted still count";
    EXPECT_EQ(Cash(), "950") << "one timer, one charge";

    ui->GoToSleep();
    // Three full periods, so a timer still running would have taken 150. No guard is hired, so the
    // night itself costs nothing.
    StepSeconds(30.0);
    EXPECT_EQ(Cash(), "950") << "sleeping stops it";
}

TEST_F(GUIManageDayCycleTest, AStoppedDeductionTimerChargesNothingUntilStartedAgain) {
    ui->deductionTime = 10.0f;
    ui->amountToDeduct = 50;
    SetCash(1000);
    ui->StartDeductionTimer();
    StepSeconds(6.0);
    std::string error;
    ASSERT_TRUE(engine::ActionList::Call(Find("UI"), "GUIManage.StopDeductionTimer", {}, error)) << error;
    // Longer than a period, so a stop that failed would show in the cash. The time spent stopped
    // is not counted either, as the 200 frames below show.
    StepSeconds(30.0);
    EXPECT_EQ(Cash(), "1000");
    ui->StartDeductionTimer();
    const std::optional<int> frames = FramesUntilCashChanges(600);
    ASSERT_TRUE(frames);
    EXPECT_NEAR(*frames, 200, 2) << "the 6 s counted before the stop still count";
    EXPECT_EQ(Cash(), "950");
}

TEST_F(GUIManageDayCycleTest, ADeductionTimerWithoutAPeriodIsRefused) {
    ui->deductionTime = 0.0f;
    ui->amountToDeduct = 50;
    SetCash(1000);
    // The capture has to exist before the call whose message it is meant to hold.
    engine::LogCapture log;
    ui->StartDeductionTimer();
    StepFrames(10);
    EXPECT_EQ(Cash(), "1000") << "it would otherwise charge every frame";
    EXPECT_TRUE(log.Contains("deductionTime"));
}

TEST_F(GUIManageDayCycleTest, AfterASkippedSleepTheWarningComesEveryFiveSecondsUntilBedtime) {
    Build(R"({"name": "Overlay", "components": [{"type": "SleepFader"}]})");
    ui->sleepFader = Find("Overlay").GetComponent<SleepFader>();
    // A count left at 3 must not bring the first warning forward: it would then come after 2 s,
    // about 100 frames, and not the 250 expected.
    ui->timer1 = 3.0f;
    ui->SkipSleep();
    EXPECT_FALSE(Shown("Overlay"));
    EXPECT_TRUE(ui->sleepFader->isSkiped);

    for (int warning = 1; warning <= 3; ++warning) {
        int frames = 0;
        while (!Shown("UI/sleepWarning") && frames < 400) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, 250, 1) << "warning " << warning << " after 5 s, counted from the skip";
        // Hidden again so that the next round waits for a new warning and does not see the old
        // one.
        Hide("UI/sleepWarning");
    }

    StepSeconds(3.0);
    ui->SkipSleep();
    // 7 s have passed since the last warning but only 4 since the second skip, so an old count
    // still running would have shown it by now. The 1.1 s below complete the 5.
    StepSeconds(4.0);
    EXPECT_FALSE(Shown("UI/sleepWarning")) << "a second skip starts the count again, with one timer";
    StepSeconds(1.1);
    EXPECT_TRUE(Shown("UI/sleepWarning"));
    Hide("UI/sleepWarning");
    ui->GoToSleep();
    StepSeconds(20.0);
    EXPECT_FALSE(Shown("UI/sleepWarning")) << "going to bed stops it";
}

} // namespace
