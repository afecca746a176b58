#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RichText.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Ledger.h"
#include "game/core/Wallet.h"
#include "game/ui/GUIManage.h"
#include "game/ui/SleepFader.h"
#include "game/util/WaitTimer.h"

#include <limits>
#include <string>

namespace {

constexpr float SLEEP_WARNING_PERIOD = 5.0f;
constexpr engine::Color UNPAYABLE_BILL_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

// Saturates instead of wrapping: the unpaid salary only ever grows.
int32_t AddClamped(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

float FrameStep(const GUIManage& ui) {
    return static_cast<float>(ui.GetWorld().GetTime().deltaTime);
}

// Both timers count from the frame after their start, so a restart within a frame counts no time twice.
engine::Sequence DeductEveryPeriod(GUIManage& ui) {
    for (;;) {
        co_await engine::WaitNextFrame{};
        ui.timer += FrameStep(ui);
        if (ui.timer >= ui.deductionTime) {
            // The overshoot is dropped, so the period counts from this frame.
            ui.timer = 0.0f;
            // Owed whatever the cash: it takes the cash to 0 at most.
            Wallet::Trade(-Decimal(ui.amountToDeduct), TradeReason::RunningCost, {}, Shortfall::ClampAtZero);
        }
    }
}

engine::Sequence WarnEveryPeriod(GUIManage& ui) {
    for (;;) {
        co_await engine::WaitNextFrame{};
        ui.timer1 += FrameStep(ui);
        if (ui.timer1 >= SLEEP_WARNING_PERIOD) {
            ui.timer1 = 0.0f;
            GUIManage::SetShown(ui.sleepWarning, true);
        }
    }
}

} // namespace

void GUIManage::ReflectDayCycle(engine::TypeBuilder<GUIManage>& type) {
    type.Operation("GoToSleep", &GUIManage::GoToSleep)
        .Operation("SkipSleep", &GUIManage::SkipSleep)
        .Operation("OpenBillsPanel", &GUIManage::OpenBillsPanel)
        .Operation("PayBills", &GUIManage::PayBills)
        .Operation("GiveLoan", &GUIManage::GiveLoan)
        .Operation("StartDeductionTimer", &GUIManage::StartDeductionTimer)
        .Operation("StopDeductionTimer", &GUIManage::StopDeductionTimer)
        .Operation("DeductionTimer", &GUIManage::DeductionTimer)
        .Operation("SleepWarning", &GUIManage::SleepWarning);
}

void GUIManage::GoToSleep() {
    if (isShowroomOpen) {
        isShowroomOpen = false;
    }
    DelegatesManager::ShowroomOpen(false);

    GameSettingsData& settings = GameSettingsData::Instance();
    // One bill, not a count: sleeping again with the bill unpaid still owes one.
    if (settings.ShowroomPurchased() > 0) {
        settings.SetIsBillsPayable(true);
    }
    if (settings.IsGuardHired()) {
        const int32_t salary = settings.GuardHirePrice();
        if (Wallet::Trade(-Decimal(salary), TradeReason::GuardWages) == TradeResult::ShortOfCash) {
            settings.SetGuardPendingSalary(AddClamped(settings.GuardPendingSalary(), salary));
            SetLabel(wagesPaidText,
                     "Your guard's wages of $" + std::to_string(salary) + " are owed: not enough cash");
        } else {
            SetLabel(wagesPaidText, "Your guard's wages paid: $" + std::to_string(salary));
        }
        SetShown(wagesPaid, true);
    }
    StopSequence(deductionTimerHandle);
    StopSequence(sleepWarningHandle);
    // The night's wages count in the day that ends.
    Ledger::EndDay();
}

void GUIManage::SkipSleep() {
    if (SleepFader* overlay = sleepFader.Get()) {
        overlay->SkipSleep();
    }
    if (WaitTimer* rest = waitTimer.Get()) {
        rest->ResetTimer();
    }
    timer1 = 0.0f;
    SleepWarning();
}

void GUIManage::OpenBillsPanel() {
    const bool due = GameSettingsData::Instance().IsBillsPayable();
    billsPayable = due ? GameSettingsData::BILLS_PAYMENT_AMOUNT : 0;
    if (engine::RichText* label = bills.Get()) {
        label->color = due ? engine::Color::White() : UNPAYABLE_BILL_COLOR;
        if (due) {
            label->text = std::to_string(billsPayable);
        }
    }
    SetShown(due ? billsPanel : alreadyBillPaid, true);
}

void GUIManage::PayBills() {
    GameSettingsData& settings = GameSettingsData::Instance();
    if (!settings.IsBillsPayable()) {
        SetShown(alreadyBillPaid, true);
        return;
    }
    const TradeResult paid = Wallet::Trade(-Decimal(billsPayable), TradeReason::BillsPaid,
                                           [&settings] { settings.SetIsBillsPayable(false); });
    if (paid == TradeResult::ShortOfCash) {
        SetShown(notEnoghCashPay, true);
        // The showroom stays shut until the bill is paid: without this a player with nothing to sell and no
        // ad to watch could never trade again.
        OfferLoanWhenStuck();
    }
    if (paid != TradeResult::Done) {
        return;
    }
    SetShown(billsPaid, true);
    // An earlier "not enough cash" would now contradict the bill paid.
    SetShown(notEnoghCashPay, false);
    SetShown(billsPanel, false);
    SetPlayerInputs(true);
}

void GUIManage::GiveLoan() {
    if (Wallet::Trade(Decimal(GameSettingsData::GET_LOAN_AMOUNT), TradeReason::Loan) != TradeResult::Done) {
        return;
    }
    // The cash it said was short has just grown.
    SetShown(notEnoghCashPay, false);
    SetShown(loanApproved, true);
    SetShown(loanApprovedPanel, true);
}

void GUIManage::StartDeductionTimer() {
    DeductionTimer();
}

void GUIManage::DeductionTimer() {
    // A running timer is replaced, never doubled; timer is kept, so time already counted still counts.
    StopSequence(deductionTimerHandle);
    if (deductionTime <= 0.0f) {
        engine::Log().error(
            "GUIManage '{}': deductionTime {} is not a period; the deduction timer is not started",
            GetGameObject().Path(), deductionTime);
        return;
    }
    deductionTimerHandle = StartSequence(DeductEveryPeriod(*this));
}

void GUIManage::StopDeductionTimer() {
    StopSequence(deductionTimerHandle);
}

void GUIManage::SleepWarning() {
    StopSequence(sleepWarningHandle);
    sleepWarningHandle = StartSequence(WarnEveryPeriod(*this));
}
