#pragma once

#include "game/core/Decimal.h"
#include "game/core/TradeReason.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One change of cash or gold, or one event of the day that moved no money (a theft, an offer refused).
struct LedgerEntry {
    int32_t day = 1;
    // Game seconds into the day, as the day clock counts them.
    int32_t second = 0;
    // A trade's reason name (TradeReasonName), or one of the event names of Ledger.
    std::string reason;
    // What it was about, in plain words: the bike, the customer's offer.
    std::string detail;
    int64_t cash = 0;
    int32_t gold = 0;
    int64_t cashAfter = 0;
    int32_t goldAfter = 0;

    bool operator==(const LedgerEntry&) const = default;
};

// The totals of one day, kept after its entries have been folded away.
struct LedgerDay {
    int32_t day = 1;
    // Cash in and out by reason name; both positive.
    std::map<std::string, int64_t> income;
    std::map<std::string, int64_t> expenses;
    int64_t endCash = 0;
    int32_t sales = 0;
    int32_t refused = 0;
    int32_t thefts = 0;

    int64_t Income() const;
    int64_t Expenses() const;
    int64_t Profit() const { return Income() - Expenses(); }
    // Cash paid out for one reason (0 when none was).
    int64_t Spent(TradeReason reason) const;
    bool operator==(const LedgerDay&) const = default;
};

// A bike sold from a stand: what it cost, what the customer paid and how long it stood there.
struct LedgerSale {
    int32_t day = 1;
    std::string bike;
    int64_t cost = 0;
    int64_t price = 0;
    // The workshop's cost taken from the takings.
    int64_t upkeep = 0;
    // Unknown (-1) for a bike that did not come from the shop (the player's own used one).
    int32_t daysOnFloor = -1;

    int64_t Profit() const { return price - upkeep - cost; }
    bool operator==(const LedgerSale&) const = default;
};

// The business's books: every change of cash and gold with its reason, the game day and time and the balances
// after it; the totals of each day; the bikes sold. Kept as one value of the preference store, written inside
// the transaction of the trade it records (Wallet calls RecordTrade), so the cash and the books never
// disagree after a crash. Bounded: entries older than DETAIL_DAYS days live on only in their day's totals,
// and only the newest MAX_DAYS days and MAX_SALES sales are kept.
class Ledger {
public:
    static constexpr const char* PREF_KEY = "Ledger";
    static constexpr int32_t DETAIL_DAYS = 7;
    static constexpr size_t MAX_ENTRIES = 1000;
    static constexpr size_t MAX_DAYS = 120;
    static constexpr size_t MAX_SALES = 200;
    static constexpr const char* THEFT = "bike stolen";
    static constexpr const char* OFFER_REFUSED = "offer refused";
    static constexpr const char* USED_BIKE_SOLD = "used bike sold";

    struct Book {
        int32_t day = 1;
        std::vector<LedgerEntry> entries;
        // Oldest first; the current day's totals are the last item once anything happened today.
        std::vector<LedgerDay> days;
        std::vector<LedgerSale> sales;
        // Stand path -> the day its bike was bought, for the days on the floor.
        std::map<std::string, int32_t> stocked;

        const LedgerDay* FindDay(int32_t day) const;
    };

    // What the next trade is about, set by the code that makes it for as long as the note lives.
    class Note {
    public:
        explicit Note(std::string detail, std::string stand = {});
        // A sale: the bike, its cost, the offer taken and the upkeep taken from it; a used bike's sale is
        // booked as USED_BIKE_SOLD.
        Note(std::string bike, std::string stand, int64_t cost, int64_t price, int64_t upkeep,
             bool used = false);
        ~Note();
        Note(const Note&) = delete;
        Note& operator=(const Note&) = delete;

        std::string detail;
        std::string stand;
        std::optional<LedgerSale> sale;
        bool used = false;
    };

    // Called by Wallet while the trade's transaction is open, the new balances already set.
    static void RecordTrade(TradeReason reason, const Decimal& cashBefore, int32_t goldBefore);
    // An event of the day that moved no money (THEFT, OFFER_REFUSED).
    static void RecordEvent(const std::string& event, const std::string& detail);
    // Going to sleep: the day's closing cash is noted and the next day begins.
    static void EndDay();

    static Book Read();
    static int32_t Day() { return Read().day; }

    // The day clock tells the books the time of day.
    static void SetSecondOfDay(double seconds);
    static double SecondOfDay();

    // The reason as the finance screen names it ("Bike sold").
    static std::string Label(const std::string& reason);
};
