/*
 * Plays one in-game day at a time, reading the game's state directly but acting only through
 * script lines handed to the driver. PlayDay runs the morning chores, then alternates short
 * stretches of frames with answering offers and restocking until the night overlay shows, sleeps,
 * and builds its result from the ledger. A step that fails returns false with the reason in the
 * caller's error string, which ends the day at once. The position in the policy's stock list
 * outlives a day, so the rotation carries on in the next one.
 */
#include "app/showroom/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/script/ScriptDriver.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Ledger.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"

#include <map>

namespace {

// How often the autopilot looks at the floor, in frames.
constexpr int LOOK_EVERY_FRAMES = 15;
constexpr const char* COMPUTER = "Showroom/Office/ComputerDesk/UseArea";
constexpr const char* BED = "Showroom/Office/Bed/SleepArea";

// Points into the settings' own list instead of copying it. An unknown name gives null, which
// StockEmptyStands turns into an error.
const std::vector<Car>* Page(const std::string& page) {
    GameSettingsData& settings = GameSettingsData::Instance();
    if (page == "Sedan") {
        return &settings.SedanCars;
    }
    if (page == "Luxury") {
        return &settings.LuxuarySedanCars;
    }
    if (page == "Super") {
        return &settings.SuperCars;
    }
    return nullptr;
}

} // namespace

Autopilot::Autopilot(engine::World& world, engine::ScriptDriver& driver, AutopilotPolicy policy)
    : world_(world), driver_(driver), policy_(std::move(policy)) {}

// Stops at the first line that fails, so later lines never act on a state the failed one did not
// reach. That line is put in front of the driver's reason.
bool Autopilot::Do(const std::vector<std::string>& lines, std::string& error) {
    for (const std::string& line : lines) {
        if (!driver_.RunLine(line, error)) {
            error = line + ": " + error;
            return false;
        }
    }
    return true;
}

// A missing object counts as not shown, the same as an inactive one.
bool Autopilot::Shown(const std::string& path) const {
    const engine::GameObject* object = world_.Find(path, true);
    return object && object->ActiveInScene();
}

std::optional<SimulatedDay> Autopilot::PlayDay(std::string& error) {
    if (!GameManager::Instance) {
        error = "the loaded scene is not the dealership";
        return std::nullopt;
    }
    if (!Morning(error)) {
        return std::nullopt;
    }
    const double dayStart = world_.GetTime().time;
    while (!Shown("UI/SleepOverlay")) {
        if (world_.GetTime().time - dayStart > MAX_DAY_SECONDS) {
            error = "night never fell";
            return std::nullopt;
        }
        // Frames run first, so an offer that comes up in them is answered in the same round.
        if (!Do({"frames " + std::to_string(LOOK_EVERY_FRAMES)}, error) || !AnswerOffers(error) ||
            !StockEmptyStands(error)) {
            return std::nullopt;
        }
    }
    if (!Sleep(error)) {
        return std::nullopt;
    }
    // The book is read after the night and has moved on to the new day, so the day just played is
    // one back: with the book at day 5, the entry of day 4 is reported.
    const Ledger::Book book = Ledger::Read();
    const LedgerDay* ended = book.FindDay(book.day - 1);
    SimulatedDay day;
    day.day = book.day - 1;
    day.cash = GameSettingsData::Instance().Cash().ToInt64();
    // Without a ledger entry the counts and sums stay zero, while the day number and the cash are
    // still filled in.
    if (ended) {
        day.sales = ended->sales;
        day.refused = ended->refused;
        day.thefts = ended->thefts;
        day.income = ended->Income();
        day.expenses = ended->Expenses();
        day.wages = ended->Spent(TradeReason::GuardWages);
        day.bills = ended->Spent(TradeReason::BillsPaid);
        day.runningCosts = ended->Spent(TradeReason::RunningCost);
    }
    return day;
}

// Bills come first because a payable one blocks the opening at the end, and opening comes last so
// that the stands have been stocked by then.
bool Autopilot::Morning(std::string& error) {
    GameSettingsData& settings = GameSettingsData::Instance();
    if (settings.IsBillsPayable() && policy_.payBills) {
        if (!Do({"press UI/HUD/TopBar/BillsBtn"}, error)) {
            return false;
        }
        if (Shown("UI/BillsPanel") && !Do({"press UI/BillsPanel/Pay"}, error)) {
            return false;
        }
        // The panel is looked up again because the press on Pay may already have closed it.
        if (Shown("UI/BillsPanel") && !Do({"press UI/BillsPanel/Close"}, error)) {
            return false;
        }
    }
    if (!HireGuardIfDue(error) || !StockEmptyStands(error)) {
        return false;
    }
    GUIManage* ui = GUIManage::Instance;
    engine::GameObject* open = ui ? ui->showroomOpenCloseBtn.Get() : nullptr;
    // Leaving the showroom closed is no failure: with a bill still due or the button inactive the
    // day simply goes on.
    if (!GameManager::IsShowroomOpen && !settings.IsBillsPayable() && open && open->ActiveInScene()) {
        return Do({"press GUIManage.showroomOpenCloseBtn"}, error);
    }
    return true;
}

bool Autopilot::HireGuardIfDue(std::string& error) {
    GameSettingsData& settings = GameSettingsData::Instance();
    // A negative threshold turns hiring off. Zero passes the theft test below from the first
    // morning, since no count is below it.
    if (policy_.guardAfterThefts < 0 || settings.IsGuardHired()) {
        return true;
    }
    int thefts = 0;
    for (const LedgerDay& day : Ledger::Read().days) {
        thefts += day.thefts;
    }
    // Too little cash is not an error, as the next morning tries again. The salary checked is that
    // of the first guard, the one behind Entry0.
    if (thefts < policy_.guardAfterThefts || settings.securityGuards.empty() ||
        settings.Cash() < Decimal(settings.securityGuards.front().guardSalary)) {
        return true;
    }
    return Do({"enter " + std::string(COMPUTER), "press UI/Actions/ComputerBtn",
               "press UI/Computer/Tabs/Guards", "press UI/Computer/Pages/Guards/Entry0",
               "press UI/ConfirmPanel/Confirm", "press UI/Computer/Close", "leave " + std::string(COMPUTER)},
              error);
}

bool Autopilot::StockEmptyStands(std::string& error) {
    GameManager* registry = GameManager::Instance;
    for (const engine::Ref<BaseHandler>& ref : registry->handlers) {
        BaseHandler* stand = ref.Get();
        if (!stand || stand->isHadCarForSale || stand->placedCar || !stand->GetGameObject().ActiveInScene()) {
            continue;
        }
        // The remainder makes the list repeat: two bikes are taken as 0, 1, 0, 1. The list must
        // not be empty, which AutopilotPolicy::Load ensures.
        const AutopilotPolicy::Bike& bike = policy_.stock[nextBike_ % policy_.stock.size()];
        const std::vector<Car>* page = Page(bike.page);
        if (!page || bike.entry >= static_cast<int>(page->size())) {
            error = "the stand's list has no " + bike.page + " entry " + std::to_string(bike.entry);
            return false;
        }
        const int64_t value = (*page)[static_cast<size_t>(bike.entry)].carPrice;
        // Too little cash ends the whole round without trying a cheaper bike. The counter stays
        // put, so the same bike is next once there is money.
        if (GameSettingsData::Instance().Cash() < Decimal(value)) {
            return true;
        }
        const std::string path = stand->GetGameObject().Path();
        // Whole-number division drops the fraction of the markup: 1999 at 20 percent becomes 1999
        // + 399 = 2398.
        const int64_t price = value + value * policy_.markupPercent / 100;
        if (!Do({"enter " + path, "press GUIManage.carBuyBtn", "press UI/BaseCarsPanel/Tabs/" + bike.page,
                 "press UI/BaseCarsPanel/Pages/" + bike.page + "/Entry" + std::to_string(bike.entry)},
                error)) {
            return false;
        }
        if (Shown("UI/ConfirmPanel") && !Do({"press UI/ConfirmPanel/Confirm"}, error)) {
            return false;
        }
        if (!Do({"press GUIManage.input_CarSalePrice", "type " + std::to_string(price),
                 "press UI/PricingPanel/Confirm", "leave " + path},
                error)) {
            return false;
        }
        // Moves on only after the bike was bought and priced.
        ++nextBike_;
    }
    return true;
}

bool Autopilot::AnswerOffers(std::string& error) {
    for (const engine::Ref<BaseHandler>& ref : GameManager::Instance->handlers) {
        BaseHandler* stand = ref.Get();
        if (!stand || !stand->isPriceOffered) {
            continue;
        }
        // Multiplying both sides in 64 bits avoids rounding: at 85 percent of an asking price of
        // 1000, an offer of 850 is accepted (85000 against 85000) and 849 is refused.
        const bool accept = static_cast<int64_t>(stand->offeredPrice) * 100 >=
                            static_cast<int64_t>(stand->salePrice) * policy_.lowestOfferPercent;
        const std::string path = stand->GetGameObject().Path();
        if (!Do({"enter " + path,
                 std::string("press UI/Actions/OfferAcceptBtn/") + (accept ? "Accept" : "Reject"),
                 "leave " + path},
                error)) {
            return false;
        }
    }
    return true;
}

// The pauses let the game react before the wake button is pressed, and again before PlayDay reads
// the ledger.
bool Autopilot::Sleep(std::string& error) {
    return Do({"enter " + std::string(BED), "press UI/Actions/SleepBtn", "frames 2", "press UI/Night/WakeBtn",
               "leave " + std::string(BED), "frames 2"},
              error);
}
