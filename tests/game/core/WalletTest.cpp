// The one way the game changes cash and gold: it checks the funds, sets the balances, runs the trade's own
// changes and commits all of it together, or does nothing.
#include "game/core/Wallet.h"

#include "engine/prefs/Preferences.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Strings.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The fixture is itself the wallet's listener and also subscribes to the cash-zero event, so a
// test reads what a trade announced from plain counters and a list of messages.
class WalletTest : public engine::TestWorld, public Wallet::Listener {
protected:
    void SetUp() override {
        // The world comes up before the registrations, and TearDown undoes the three steps in
        // reverse. Both registrations are static and hold this fixture, which gtest replaces for
        // each test; one left behind would point at a destroyed object.
        engine::TestWorld::SetUp();
        Wallet::SetListener(this);
        cashZero = DelegatesManager::onCashZero.Subscribe([this] { ++cashZeroEvents; });
    }
    void TearDown() override {
        DelegatesManager::onCashZero.Unsubscribe(cashZero);
        Wallet::ClearListener(this);
        engine::TestWorld::TearDown();
    }
    void BalanceChanged() override { ++balanceShown; }
    void TradeRefused(const std::string& message) override { refusals.push_back(message); }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    // Swaps the store under the running world and hands over its ownership. Call Store() again
    // afterwards, since a reference taken earlier belongs to the previous store.
    void Use(std::unique_ptr<engine::PreferenceStore> store) {
        GetWorld().System<engine::Preferences>().Use(std::move(store));
    }

    // The singleton outlives a test, but its balances come from the current store: text written
    // under PP_CASH shows up in Cash().
    GameSettingsData& settings = GameSettingsData::Instance();
    int balanceShown = 0;
    int cashZeroEvents = 0;
    std::vector<std::string> refusals;
    uint64_t cashZero = 0;
};

TEST_F(WalletTest, ATradeChecksTheFundsAndARefusalChangesNothing) {
    struct Case {
        const char* name;
        int cash;
        int gold;
        // Signed changes to cash and gold: negative is paid out, positive is received.
        TradeAmounts amounts;
        Shortfall shortfall;
        TradeResult result;
        std::string cashAfter;
        int goldAfter;
    };
    // The limits sit side by side: 500 - 500 leaves 0 and is done, 500 - 501 is refused and leaves
    // 500. With ClampAtZero, 500 - 800 is done and stops at 0.
    const std::vector<Case> cases{
        {"a purchase it can pay", 500, 0, {Decimal(-200), 0}, Shortfall::Refuse, TradeResult::Done, "300", 0},
        {"exactly all of the cash", 500, 0, {Decimal(-500), 0}, Shortfall::Refuse, TradeResult::Done, "0", 0},
        {"one more than the cash",
         500,
         0,
         {Decimal(-501), 0},
         Shortfall::Refuse,
         TradeResult::ShortOfCash,
         "500",
         0},
        {"gold for cash", 500, 10, {Decimal(1000), -10}, Shortfall::Refuse, TradeResult::Done, "1500", 0},
        {"too little gold",
         500,
         9,
         {Decimal(1000), -10},
         Shortfall::Refuse,
         TradeResult::ShortOfGold,
         "500",
         9},
        {"a charge that cannot be refused",
         500,
         0,
         {Decimal(-800), 0},
         Shortfall::ClampAtZero,
         TradeResult::Done,
         "0",
         0},
        {"takings", 500, 0, {Decimal(9100), 0}, Shortfall::Refuse, TradeResult::Done, "9600", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetCash(Decimal(c.cash));
        settings.SetGold(c.gold);
        // Cleared after the balances are set, so the counters hold what the trade itself
        // announces.
        balanceShown = 0;
        cashZeroEvents = 0;
        bool applied = false;
        EXPECT_EQ(Wallet::Trade(
                      c.amounts, TradeReason::BikeForStand, [&] { applied = true; }, c.shortfall),
                  c.result);
        const bool done = c.result == TradeResult::Done;
        EXPECT_EQ(applied, done) << "the trade's own changes run only with it";
        // One notice per completed trade, even for the gold-for-cash row, which moves both
        // balances.
        EXPECT_EQ(balanceShown, done ? 1 : 0);
        EXPECT_EQ(settings.Cash().ToString(), c.cashAfter);
        EXPECT_EQ(settings.Gold(), c.goldAfter);
        // Expected in two rows, the exact payment and the clamped charge; a refused trade does not
        // raise it.
        EXPECT_EQ(cashZeroEvents, done && c.cashAfter == "0" ? 1 : 0);
    }
}

// What the trade's own changes store joins its commit: a commit that fails takes none of it.
TEST_F(WalletTest, TheBalanceAndWhatTheTradeStoresLandTogetherOrNotAtAll) {
    const engine::TempFolder folder("wallet");
    Use(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite"));
    settings.SetCash(Decimal(60000));
    // Puts the 60000 on disk before the lock is taken, so it is the state a failed commit falls
    // back to.
    Store().Flush();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so this second connection keeps the store
    // from committing.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The trade still answers Done while the file is locked; the failed commit shows up later,
    // through TakeFailure.
    EXPECT_EQ(Wallet::Trade(Decimal(-50000), TradeReason::ShowroomBought,
                            [&] { settings.SetShowroomPurchased(GameSettingsData::ONE); }),
              TradeResult::Done);
    // Must come before the ROLLBACK, so that the commit is tried while the lock is held.
    Store().Flush();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(Store().TakeFailure());
    EXPECT_EQ(settings.Cash(), Decimal(60000));
    EXPECT_EQ(settings.ShowroomPurchased(), 0) << "never bought without being paid for";

    EXPECT_EQ(Wallet::Trade(Decimal(-50000), TradeReason::ShowroomBought,
                            [&] { settings.SetShowroomPurchased(GameSettingsData::ONE); }),
              TradeResult::Done);
    // The memory store in between lets go of the file before it is opened again, so the 60000 -
    // 50000 = 10000 below is read from disk.
    Use(engine::PreferenceStore::InMemory());
    Use(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite"));
    EXPECT_EQ(settings.Cash(), Decimal(10000));
    EXPECT_EQ(settings.ShowroomPurchased(), 1);
}

TEST_F(WalletTest, WhileAnotherCopyOwnsTheStoreNoTradeHappensAndThePlayerIsTold) {
    const engine::TempFolder folder("wallet-second-copy");
    // The other copy has to hold the file before this world's store tries to open it.
    const storefiles::OtherCopy other(folder / "prefs.sqlite");
    ASSERT_TRUE(other.Holds());
    Use(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite"));
    bool applied = false;
    // Even a credit, which needs no funds, is turned away: the 5000 is not added and the listener
    // gets exactly one message.
    EXPECT_EQ(Wallet::Trade(Decimal(5000), TradeReason::Loan, [&] { applied = true; }),
              TradeResult::StoreUnavailable);
    EXPECT_FALSE(applied);
    EXPECT_EQ(settings.Cash(), GameSettingsData::STARTING_CASH);
    EXPECT_EQ(refusals, std::vector<std::string>{Wallet::STORE_UNAVAILABLE_MESSAGE});
}

// Balances near their limits: what would pass the limit is held there, logged, and trading goes on.
TEST_F(WalletTest, ABalanceAtItsLimitIsHeldThereAndTradingGoesOn) {
    const std::string max = Decimal::Max().ToString();
    struct Case {
        const char* name;
        std::string cash;
        int32_t gold;
        TradeAmounts amounts;
        std::string cashAfter;
        int32_t goldAfter;
        bool logged;
    };
    constexpr int32_t MAX_GOLD = std::numeric_limits<int32_t>::max();
    // Adding 1000 to the second row's result gives the largest cash again, so no digit is lost up
    // there. In the last row the 10 gold is still paid although the cash cannot rise. The gold row
    // expects no range message.
    const std::vector<Case> cases{
        {"takings on the largest cash", max, 0, {Decimal(9100), 0}, max, 0, true},
        {"a purchase from the largest cash",
         max,
         0,
         {Decimal(-1000), 0},
         "79228162514264337593543949335",
         0,
         false},
        {"gold bought on the most gold", "500", MAX_GOLD, {Decimal{}, 60}, "500", MAX_GOLD, false},
        {"gold for cash on the largest cash", max, 10, {Decimal(1000), -10}, max, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to the store, past the setters, so the trade starts from exactly this
        // text.
        Store().SetString(Strings::PP_CASH, c.cash);
        Store().SetInt(Strings::PP_GOLD, c.gold);
        // Created anew for each case and after the store writes, so it holds this trade's messages
        // alone.
        engine::LogCapture log;
        EXPECT_EQ(Wallet::Trade(c.amounts, TradeReason::GoldBought), TradeResult::Done);
        EXPECT_EQ(settings.Cash().ToString(), c.cashAfter);
        EXPECT_EQ(settings.Gold(), c.goldAfter);
        EXPECT_EQ(log.Contains("leaves the range"), c.logged);
    }
}

TEST_F(WalletTest, BalancesStoredBelowZeroReadAsZero) {
    Store().SetString(Strings::PP_CASH, "-2500");
    Store().SetInt(Strings::PP_GOLD, -7);
    EXPECT_EQ(settings.Cash(), Decimal{});
    EXPECT_EQ(settings.Gold(), 0);
    // The stored -2500 counts as 0, so even a payment of 1 is short.
    EXPECT_EQ(Wallet::Trade(Decimal(-1), TradeReason::BillsPaid), TradeResult::ShortOfCash)
        << "no debt is made up from the stored value";
    // Added to the 0 that is read, not to the stored value: the result is 100, not -2400.
    EXPECT_EQ(Wallet::Trade(Decimal(100), TradeReason::CashPickup), TradeResult::Done);
    EXPECT_EQ(settings.Cash(), Decimal(100));
}

} // namespace
