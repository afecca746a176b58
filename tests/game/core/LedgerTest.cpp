// The books: every trade with its reason, the balances after it and the day, in the trade's own transaction.
#include "game/core/Ledger.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Wallet.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class LedgerTest : public engine::TestWorld {
protected:
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    // Swaps the preference store and takes ownership of the new one. The restart test uses this to
    // let go of a file and open it again.
    void Use(std::unique_ptr<engine::PreferenceStore> store) {
        GetWorld().System<engine::Preferences>().Use(std::move(store));
    }
    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(LedgerTest, EveryTradeIsWrittenWithItsReasonTheChangeAndTheBalancesAfter) {
    settings.SetCash(Decimal(1000));
    settings.SetGold(5);
    // The cash and gold fields hold what the balances should really move by, which can be less
    // than the amounts asked for when a shortfall is clamped.
    struct Case {
        TradeReason reason;
        TradeAmounts amounts;
        Shortfall shortfall;
        int64_t cash;
        int32_t gold;
        int64_t cashAfter;
    };
    // The rows build on each other: cash goes 1000, 700, 1150, 2150, 2150 and 0. The last row asks
    // for 5000 but only 2150 is there, so the books must show -2150.
    const Case cases[] = {
        {TradeReason::BikeForStand, {Decimal(-300), 0}, Shortfall::Refuse, -300, 0, 700},
        {TradeReason::BikeSold, {Decimal(450), 0}, Shortfall::ClampAtZero, 450, 0, 1150},
        {TradeReason::GoldForCash, {Decimal(1000), -5}, Shortfall::Refuse, 1000, -5, 2150},
        {TradeReason::GoldBought, {Decimal(0), 20}, Shortfall::ClampAtZero, 0, 20, 2150},
        {TradeReason::RunningCost, {Decimal(-5000), 0}, Shortfall::ClampAtZero, -2150, 0, 0},
    };
    for (const Case& c : cases) {
        // A trade that fails has to end the test here, as every later row counts on the balance
        // this one leaves.
        ASSERT_EQ(Wallet::Trade(c.amounts, c.reason, {}, c.shortfall), TradeResult::Done)
            << TradeReasonName(c.reason);
    }
    // Cash is 0 by now, so even 1 cannot be paid, and without an explicit shortfall rule the trade
    // is refused.
    EXPECT_EQ(Wallet::Trade(Decimal(-1), TradeReason::BikeForStand), TradeResult::ShortOfCash);

    const Ledger::Book book = Ledger::Read();
    ASSERT_EQ(book.entries.size(), std::size(cases)) << "a refused trade is not written";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LedgerEntry& e = book.entries[i];
        EXPECT_EQ(e.reason, TradeReasonName(cases[i].reason));
        EXPECT_EQ(e.cash, cases[i].cash) << e.reason << ": what the cash really moved by";
        EXPECT_EQ(e.gold, cases[i].gold) << e.reason;
        EXPECT_EQ(e.cashAfter, cases[i].cashAfter) << e.reason;
        EXPECT_EQ(e.day, 1);
    }
    // Five gold at the start, five spent and twenty bought leave 20.
    EXPECT_EQ(book.entries.back().goldAfter, 20);
    const LedgerDay& today = book.days.back();
    // Income is 450 from the sale plus 1000 from the exchange; gold is not counted in it. Expenses
    // are 300 plus the 2150 that could really be paid.
    EXPECT_EQ(today.Income(), 1450);
    EXPECT_EQ(today.Expenses(), 2450);
    EXPECT_EQ(today.expenses.at("running cost"), 2150);
    EXPECT_EQ(today.sales, 1);
    EXPECT_EQ(today.endCash, 0);
}

TEST_F(LedgerTest, ASaleNamesTheBikeAndCountsTheDaysItStoodOnTheFloor) {
    settings.SetCash(Decimal(20000));
    {
        // The note attaches its details to trades made while it is alive, so the braces around it
        // decide which trade it describes.
        const Ledger::Note bought("Sedan", "Stands/A");
        Wallet::Trade(Decimal(-10000), TradeReason::BikeForStand);
    }
    Ledger::SetSecondOfDay(125.7);
    // Two day ends take the books from day 1 to day 3, so a bike bought on day 1 has stood for two
    // days when it is sold.
    Ledger::EndDay();
    Ledger::EndDay();
    Ledger::SetSecondOfDay(42.0);
    {
        const Ledger::Note sale("Sedan", "Stands/A", 10000, 11500, 700);
        Wallet::Trade(Decimal(11500 - 700), TradeReason::BikeSold, {}, Shortfall::ClampAtZero);
    }
    // Made between two notes on purpose: its entry must have an empty detail.
    Wallet::Trade(Decimal(-100), TradeReason::BillsPaid);
    {
        // The last argument marks a used bike, which turns the recorded reason into "used bike
        // sold" although the trade passes BikeSold. No purchase was booked for this stand, so the
        // days come out as -1.
        const Ledger::Note usedSale("Used1", "Stands/B", 4000, 3900, 700, true);
        Wallet::Trade(Decimal(3900 - 700), TradeReason::BikeSold, {}, Shortfall::ClampAtZero);
    }

    const Ledger::Book book = Ledger::Read();
    EXPECT_EQ(book.day, 3);
    ASSERT_EQ(book.sales.size(), 2u);
    EXPECT_EQ(book.sales[0], (LedgerSale{3, "Sedan", 10000, 11500, 700, 2}));
    EXPECT_EQ(book.sales[1], (LedgerSale{3, "Used1", 4000, 3900, 700, -1})) << "not stocked from the shop";
    // The offer of 11500 less the price of 10000 and the 700 deducted leaves 800.
    EXPECT_EQ(book.sales[0].Profit(), 800);
    // The sale took the bike off the list of stocked ones, so it cannot be counted again.
    EXPECT_TRUE(book.stocked.empty());
    ASSERT_EQ(book.entries.size(), 4u);
    EXPECT_EQ(book.entries[3].reason, "used bike sold");
    EXPECT_EQ(book.FindDay(3)->sales, 2);
    EXPECT_EQ(book.entries[0].detail, "Sedan");
    EXPECT_EQ(book.entries[1].detail, "Sedan, offer 11500");
    EXPECT_EQ(book.entries[1].second, 42);
    EXPECT_EQ(book.entries[2].detail, "") << "the note lives only as long as its trade";
    ASSERT_NE(book.FindDay(1), nullptr);
    EXPECT_EQ(book.FindDay(1)->endCash, 10000);
    ASSERT_NE(book.FindDay(2), nullptr) << "a day without trades still has its closing cash";
    EXPECT_EQ(book.FindDay(2)->endCash, 10000);
    // The day's profit follows the cash and not the margin: 10800 from the first sale less 100 for
    // bills is 10700, and the second sale adds 3200.
    EXPECT_EQ(book.FindDay(3)->Profit(), 10700 + 3200);
}

TEST_F(LedgerTest, OldDaysAreFoldedIntoTheirTotals) {
    settings.SetCash(Decimal(100000));
    for (int day = 1; day <= 10; ++day) {
        for (int i = 0; i < 3; ++i) {
            Wallet::Trade(Decimal(-10), TradeReason::RunningCost);
        }
        // An event is an entry of its own beside the three trades, which makes four entries a day.
        Ledger::RecordEvent(Ledger::THEFT, "Sedan");
        Ledger::EndDay();
    }
    const Ledger::Book book = Ledger::Read();
    EXPECT_EQ(book.day, 11);
    // The day totals outlive their entries, so all ten ended days are still here. Day 11 has no
    // trades and has not ended, so it has no total yet.
    EXPECT_EQ(book.days.size(), 10u);
    EXPECT_EQ(book.days.front().Expenses(), 30);
    EXPECT_EQ(book.days.front().thefts, 1);
    // The detail window counts the current day. Day 11 is still empty, so only DETAIL_DAYS - 1
    // days contribute their four entries.
    EXPECT_EQ(book.entries.front().day, 11 - Ledger::DETAIL_DAYS + 1);
    EXPECT_EQ(book.entries.size(), 4u * (Ledger::DETAIL_DAYS - 1));
}

TEST_F(LedgerTest, TheBooksAndTheCashLandTogetherOrNotAtAllAndSurviveARestart) {
    const engine::TempFolder folder("ledger");
    Use(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite"));
    settings.SetCash(Decimal(60000));
    // Commits the 60000 before the lock below is taken. Otherwise the opening cash would be part
    // of the write that fails.
    Store().Flush();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &holder), SQLITE_OK);
    // A second connection takes SQLite's write lock, so the store's own commit cannot go through
    // until this one rolls back.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Done only says that the trade was accepted. Whether it reached the file shows at the flush,
    // which is why the failure is asked for separately.
    EXPECT_EQ(Wallet::Trade(Decimal(-50000), TradeReason::ShowroomBought), TradeResult::Done);
    Store().Flush();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(Store().TakeFailure());
    // The failed write takes the cash back to the last state that landed, and the books must go
    // back with it.
    EXPECT_EQ(settings.Cash(), Decimal(60000));
    EXPECT_TRUE(Ledger::Read().entries.empty()) << "a trade that did not land is not in the books";

    EXPECT_EQ(Wallet::Trade(Decimal(-50000), TradeReason::ShowroomBought), TradeResult::Done);
    // Putting in a store in memory first lets go of the file before it is opened again, so what
    // follows is read from disk. No flush is called here, so the trade must have reached the file
    // by the time its store is replaced.
    Use(engine::PreferenceStore::InMemory());
    Use(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite"));
    EXPECT_EQ(settings.Cash(), Decimal(10000));
    const Ledger::Book book = Ledger::Read();
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries[0].reason, "showroom bought");
    EXPECT_EQ(book.entries[0].cashAfter, 10000);
}

// Each trade writes only what it changed and copies the rest from the last write: what lands in the store
// must still be the whole books, also once old entries, days and sales fall off the front.
TEST_F(LedgerTest, TheStoredTextReadsBackAsTheBooksKeptWhileTheyGrowAndShed) {
    settings.SetCash(Decimal(1000000));
    // Compares the books as kept with the same books decoded from their text. The kept copy has to
    // be taken first, because changing the text is what forces the decoding.
    auto readBackEqual = [&](const std::string& when) {
        const Ledger::Book kept = Ledger::Read();
        // A space after the stored text makes it another text, so it is decoded rather than taken as known.
        Store().SetString(Ledger::PREF_KEY, Store().GetString(Ledger::PREF_KEY) + " ");
        const Ledger::Book stored = Ledger::Read();
        EXPECT_EQ(stored.day, kept.day) << when;
        EXPECT_EQ(stored.entries, kept.entries) << when;
        EXPECT_EQ(stored.days, kept.days) << when;
        EXPECT_EQ(stored.sales, kept.sales) << when;
        EXPECT_EQ(stored.stocked, kept.stocked) << when;
    };
    for (int day = 1; day <= 12; ++day) {
        for (int i = 0; i < 180; ++i) {
            // The stands repeat every five steps and the actions every four, so each action meets
            // each stand within twenty steps.
            const std::string stand = "Stands/" + std::to_string(i % 5);
            if (i % 4 == 0) {
                // The quotation marks in the name have to survive being written into the stored
                // text and read back.
                const Ledger::Note bought("Sedan \"" + std::to_string(i) + "\"", stand);
                Wallet::Trade(Decimal(-100), TradeReason::BikeForStand);
            } else if (i % 4 == 1) {
                const Ledger::Note sale("Sedan", stand, 100, 150 + i, 5);
                // The offer of 150 + i less the 5 deducted, so the cash matches what the note says
                // about the sale.
                Wallet::Trade(Decimal(145 + i), TradeReason::BikeSold, {}, Shortfall::ClampAtZero);
            } else if (i % 4 == 2) {
                Ledger::RecordEvent(Ledger::OFFER_REFUSED, "an offer of " + std::to_string(i));
            } else {
                Ledger::SetSecondOfDay(i);
                Wallet::Trade(Decimal(-1), TradeReason::RunningCost);
            }
            // Checks after steps 59, 119 and 179 of each day, so an error is caught near the trade
            // that caused it and not only at the end.
            if (i % 60 == 59) {
                readBackEqual("day " + std::to_string(day) + ", trade " + std::to_string(i));
            }
        }
        Ledger::EndDay();
    }
    readBackEqual("the end");
    const Ledger::Book book = Ledger::Read();
    // Enough entries were written to pass the limit, so the count must sit exactly on it. A
    // smaller number would mean that too much was dropped.
    EXPECT_EQ(book.entries.size(), Ledger::MAX_ENTRIES) << "the oldest entries went";
    EXPECT_EQ(book.sales.size(), Ledger::MAX_SALES) << "the oldest sales went";
}

TEST_F(LedgerTest, BooksThatCannotBeReadStartAgainEmpty) {
    // One text is cut off, one is a list where an object belongs, and one is well formed but has
    // wrong types in its fields. The last may still yield an entry, which is why up to one is
    // accepted.
    for (const char* text : {"{", "[1,2]", R"({"day": "x", "entries": [1, {"cash": "lots"}], "days": 3})"}) {
        Store().SetString(Ledger::PREF_KEY, text);
        const Ledger::Book book = Ledger::Read();
        EXPECT_EQ(book.day, 1) << text;
        EXPECT_LE(book.entries.size(), 1u) << text;
        EXPECT_TRUE(book.days.empty()) << text;
    }
    // The last unreadable text is still in the store here, so this shows that such books do not
    // block the next trade from being recorded.
    Wallet::Trade(Decimal(5), TradeReason::CashPickup);
    EXPECT_EQ(Ledger::Read().entries.back().reason, "cash picked up");
}

} // namespace
