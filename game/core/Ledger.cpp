/*
 * Keeps the dealership's books: single entries, totals per day, sales and the day each stand was
 * stocked, all stored as one JSON text in the preferences. RecordTrade, RecordEvent and EndDay
 * take the books from Current, change them in place and finish with Write, which trims, encodes
 * and stores them. BooksCache holds the decoded books and the text they match, which saves most
 * decoding and encoding. A Note describes a trade and must be alive when RecordTrade runs;
 * RecordTrade itself must run after the balances have changed, since it compares them with the
 * earlier ones.
 */
#include "game/core/Ledger.h"

#include "engine/core/Log.h"
#include "engine/data/JsonTextWriter.h"
#include "engine/prefs/Preferences.h"
#include "game/core/GameSettingsData.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The note of the trade being made; notes do not nest in practice, the innermost wins.
const Ledger::Note* currentNote = nullptr;
// Lives in memory only and is not part of the stored books; entries copy it as their time.
double secondOfDay = 0.0;

// A number of the stored books, or the default when the value is missing or of another kind.
template <typename T> T Number(const json& object, const char* key, T def) {
    const auto found = object.find(key);
    // A number written as 3.0 is not an integer to the parser and gives the default, as does
    // 3000000000 when T is int32_t, since a cast would alter it.
    if (found == object.end() || !found->is_number_integer()) {
        return def;
    }
    const auto value = found->get<int64_t>();
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        return def;
    }
    return static_cast<T>(value);
}

std::string Text(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::map<std::string, int64_t> Totals(const json& object, const char* key) {
    std::map<std::string, int64_t> totals;
    const auto found = object.find(key);
    if (found != object.end() && found->is_object()) {
        for (const auto& [name, value] : found->items()) {
            if (value.is_number_integer()) {
                totals[name] = value.get<int64_t>();
            }
        }
    }
    return totals;
}

// Returns a reference into object, or to a shared empty array, so callers loop without a check;
// object must outlive the loop.
const json& Items(const json& object, const char* key) {
    static const json none = json::array();
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : none;
}

Ledger::Book Decode(const std::string& text) {
    Ledger::Book book;
    if (text.empty()) {
        return book;
    }
    // With exceptions off, broken text parses to a discarded value, which the object test below
    // turns away as well.
    const json stored = json::parse(text, nullptr, false);
    if (!stored.is_object()) {
        engine::Log().error("the stored books (\"{}\") cannot be read; they start again empty",
                            Ledger::PREF_KEY);
        return book;
    }
    book.day = std::max<int32_t>(1, Number<int32_t>(stored, "day", 1));
    for (const json& e : Items(stored, "entries")) {
        if (e.is_object() && book.entries.size() < Ledger::MAX_ENTRIES) {
            // The values fill the record by position, so their order must follow the fields of
            // LedgerEntry. A missing field takes its default, and the entry is kept.
            book.entries.push_back({Number<int32_t>(e, "day", 1), Number<int32_t>(e, "second", 0),
                                    Text(e, "reason"), Text(e, "detail"), Number<int64_t>(e, "cash", 0),
                                    Number<int32_t>(e, "gold", 0), Number<int64_t>(e, "cashAfter", 0),
                                    Number<int32_t>(e, "goldAfter", 0)});
        }
    }
    for (const json& d : Items(stored, "days")) {
        if (d.is_object() && book.days.size() < Ledger::MAX_DAYS) {
            book.days.push_back({Number<int32_t>(d, "day", 1), Totals(d, "income"), Totals(d, "expenses"),
                                 Number<int64_t>(d, "endCash", 0), Number<int32_t>(d, "sales", 0),
                                 Number<int32_t>(d, "refused", 0), Number<int32_t>(d, "thefts", 0)});
        }
    }
    for (const json& s : Items(stored, "sales")) {
        if (s.is_object() && book.sales.size() < Ledger::MAX_SALES) {
            book.sales.push_back({Number<int32_t>(s, "day", 1), Text(s, "bike"),
                                  Number<int64_t>(s, "cost", 0), Number<int64_t>(s, "price", 0),
                                  Number<int64_t>(s, "upkeep", 0), Number<int32_t>(s, "daysOnFloor", -1)});
        }
    }
    if (const auto found = stored.find("stocked"); found != stored.end() && found->is_object()) {
        for (const auto& [stand, day] : found->items()) {
            if (day.is_number_integer()) {
                book.stocked[stand] = day.get<int32_t>();
            }
        }
    }
    return book;
}

// Each item of the books as the stored value holds it, keys in the order they have always been stored in.
std::string EncodeEntry(const LedgerEntry& e) {
    engine::JsonTextWriter out;
    out.BeginObject();
    out.Key("cash");
    out.Int(e.cash);
    out.Key("cashAfter");
    out.Int(e.cashAfter);
    out.Key("day");
    out.Int(e.day);
    out.Key("detail");
    out.String(e.detail);
    out.Key("gold");
    out.Int(e.gold);
    out.Key("goldAfter");
    out.Int(e.goldAfter);
    out.Key("reason");
    out.String(e.reason);
    out.Key("second");
    out.Int(e.second);
    out.EndObject();
    return out.Take();
}

void WriteTotals(const std::map<std::string, int64_t>& totals, engine::JsonTextWriter& out) {
    out.BeginObject();
    for (const auto& [name, amount] : totals) {
        out.Key(name);
        out.Int(amount);
    }
    out.EndObject();
}

std::string EncodeDay(const LedgerDay& d) {
    engine::JsonTextWriter out;
    out.BeginObject();
    out.Key("day");
    out.Int(d.day);
    out.Key("endCash");
    out.Int(d.endCash);
    out.Key("expenses");
    WriteTotals(d.expenses, out);
    out.Key("income");
    WriteTotals(d.income, out);
    out.Key("refused");
    out.Int(d.refused);
    out.Key("sales");
    out.Int(d.sales);
    out.Key("thefts");
    out.Int(d.thefts);
    out.EndObject();
    return out.Take();
}

std::string EncodeSale(const LedgerSale& s) {
    engine::JsonTextWriter out;
    out.BeginObject();
    out.Key("bike");
    out.String(s.bike);
    out.Key("cost");
    out.Int(s.cost);
    out.Key("day");
    out.Int(s.day);
    out.Key("daysOnFloor");
    out.Int(s.daysOnFloor);
    out.Key("price");
    out.Int(s.price);
    out.Key("upkeep");
    out.Int(s.upkeep);
    out.EndObject();
    return out.Take();
}

// The texts of a list's items, each kept while its item stays the same. The books grow at the end and lose
// items at the front, so a trade writes the text of the item it adds and of today's totals, not of the
// whole books; the rest is copied.
template <class Item> class ListText {
public:
    using Encode = std::string (*)(const Item&);
    explicit ListText(Encode encode) : encode_(encode) {}

    // Lines the kept texts up with the items, then encodes only what differs. With A, B, C known
    // and B, C, D given, A is dropped, B and C reuse their text and D is encoded. If the first
    // item itself changed, no kept text matches it, all are dropped and the list is encoded anew:
    // slower, with the same result.
    void Write(const std::vector<Item>& items, engine::JsonTextWriter& out) {
        // The items dropped at the front since the last write.
        size_t dropped = 0;
        while (!items.empty() && dropped < known_.size() && !(known_[dropped].item == items.front())) {
            ++dropped;
        }
        known_.erase(known_.begin(), known_.begin() + static_cast<std::ptrdiff_t>(dropped));
        // Never longer than items from here on, so in the loop i is at most known_.size() and one
        // push_back fills each gap.
        known_.resize(std::min(known_.size(), items.size()));
        out.BeginArray();
        for (size_t i = 0; i < items.size(); ++i) {
            if (i == known_.size()) {
                known_.push_back({items[i], encode_(items[i])});
            } else if (!(known_[i].item == items[i])) {
                known_[i] = {items[i], encode_(items[i])};
            }
            out.Written(known_[i].text);
        }
        out.EndArray();
    }

private:
    struct Known {
        Item item;
        std::string text;
    };
    Encode encode_;
    std::vector<Known> known_;
};

// The books as last written or read, with their text.
struct BooksCache {
    // Nothing when the books held here may differ from the stored ones.
    std::optional<std::string> text;
    Ledger::Book book;
    ListText<LedgerEntry> entries{EncodeEntry};
    ListText<LedgerDay> days{EncodeDay};
    ListText<LedgerSale> sales{EncodeSale};

    std::string Encode(const Ledger::Book& b) {
        engine::JsonTextWriter out;
        out.BeginObject();
        out.Key("day");
        out.Int(b.day);
        out.Key("days");
        days.Write(b.days, out);
        out.Key("entries");
        entries.Write(b.entries, out);
        out.Key("sales");
        sales.Write(b.sales, out);
        out.Key("stocked");
        out.BeginObject();
        for (const auto& [stand, day] : b.stocked) {
            out.Key(stand);
            out.Int(day);
        }
        out.EndObject();
        out.EndObject();
        return out.Take();
    }
};

BooksCache& Cache() {
    static BooksCache cache;
    return cache;
}

// The books to change in place: decoded again only when the stored text is not the one last written or read.
Ledger::Book& Current() {
    std::string text = engine::Preferences::Current().GetString(Ledger::PREF_KEY);
    BooksCache& cache = Cache();
    // An empty optional equals no string, so a reset text forces decoding.
    if (text != cache.text) {
        cache.book = Decode(text);
        cache.text = std::move(text);
    }
    // This is the cache's own copy: whoever changes it must call Write, or memory and store part
    // ways while the texts still compare equal.
    return cache.book;
}

LedgerDay& Today(Ledger::Book& book) {
    // Days are added in order, so looking at the last one is enough. A new record starts with the
    // present balance, and the returned reference holds until days next changes size.
    if (book.days.empty() || book.days.back().day != book.day) {
        LedgerDay day;
        day.day = book.day;
        day.endCash = GameSettingsData::Instance().Cash().ToInt64();
        book.days.push_back(day);
    }
    return book.days.back();
}

// Old days live on in their totals only; the oldest totals and sales go once the books are full.
void Bound(Ledger::Book& book) {
    // Today counts as one of the DETAIL_DAYS: an entry goes once its day is that many days back.
    std::erase_if(book.entries,
                  [&](const LedgerEntry& e) { return e.day <= book.day - Ledger::DETAIL_DAYS; });
    if (book.entries.size() > Ledger::MAX_ENTRIES) {
        book.entries.erase(book.entries.begin(),
                           book.entries.begin() +
                               static_cast<std::ptrdiff_t>(book.entries.size() - Ledger::MAX_ENTRIES));
    }
    if (book.days.size() > Ledger::MAX_DAYS) {
        book.days.erase(book.days.begin(),
                        book.days.begin() + static_cast<std::ptrdiff_t>(book.days.size() - Ledger::MAX_DAYS));
    }
    if (book.sales.size() > Ledger::MAX_SALES) {
        book.sales.erase(book.sales.begin(), book.sales.begin() + static_cast<std::ptrdiff_t>(
                                                                      book.sales.size() - Ledger::MAX_SALES));
    }
}

void Write(Ledger::Book& book) {
    Bound(book);
    BooksCache& cache = Cache();
    std::string text = cache.Encode(book);
    engine::Preferences::Current().SetString(Ledger::PREF_KEY, text);
    // Text that was not UTF-8 came out with replacement characters, so only other text reads back as the
    // books.
    if (text.find("\xEF\xBF\xBD") == std::string::npos) {
        cache.text = std::move(text);
    } else {
        // The next Current then decodes the stored text, so the books in memory take on the
        // replacement characters too.
        cache.text.reset();
    }
}

// Sets day and second itself, which is why callers pass 0 for both. The cast cuts the fraction:
// 59.9 is stored as 59.
void Append(Ledger::Book& book, LedgerEntry entry) {
    entry.day = book.day;
    entry.second = static_cast<int32_t>(secondOfDay);
    book.entries.push_back(std::move(entry));
}

} // namespace

int64_t LedgerDay::Income() const {
    int64_t sum = 0;
    for (const auto& [reason, amount] : income) {
        sum += amount;
    }
    return sum;
}

int64_t LedgerDay::Expenses() const {
    int64_t sum = 0;
    for (const auto& [reason, amount] : expenses) {
        sum += amount;
    }
    return sum;
}

int64_t LedgerDay::Spent(TradeReason reason) const {
    const auto found = expenses.find(TradeReasonName(reason));
    return found == expenses.end() ? 0 : found->second;
}

const LedgerDay* Ledger::Book::FindDay(int32_t wanted) const {
    auto found = std::find_if(days.begin(), days.end(), [&](const LedgerDay& d) { return d.day == wanted; });
    // Points into this Book's days: it must not be used after the Book is gone or days changes.
    return found == days.end() ? nullptr : &*found;
}

Ledger::Note::Note(std::string text, std::string standPath)
    : detail(std::move(text)), stand(std::move(standPath)) {
    currentNote = this;
}

// detail is built from bike before the body moves it into sale. Day 1 and -1 days on the floor are
// placeholders that RecordTrade replaces, the latter only when the stand's stocking day is known.
Ledger::Note::Note(std::string bike, std::string standPath, int64_t cost, int64_t price, int64_t upkeep,
                   bool usedBike)
    : detail(bike + ", offer " + std::to_string(price)), stand(std::move(standPath)), used(usedBike) {
    sale = LedgerSale{1, std::move(bike), cost, price, upkeep, -1};
    currentNote = this;
}

// A note already replaced by a newer one leaves the pointer alone; otherwise it is cleared so that
// no trade reads a destroyed note.
Ledger::Note::~Note() {
    if (currentNote == this) {
        currentNote = nullptr;
    }
}

// With 300 in cash and a charge of 500 the balance ends at 0, so the entry shows -300 and today's
// expenses grow by 300, not 500.
void Ledger::RecordTrade(TradeReason reason, const Decimal& cashBefore, int32_t goldBefore) {
    GameSettingsData& settings = GameSettingsData::Instance();
    const int64_t cashAfter = settings.Cash().ToInt64();
    const int32_t goldAfter = settings.Gold();
    // What the balances really moved by: a charge that cannot be refused stops at 0.
    const int64_t cash = cashAfter - cashBefore.ToInt64();
    const int32_t gold = goldAfter - goldBefore;
    Book& book = Current();
    const Note* note = currentNote;
    // A used bike gets its own name in entries and income, yet the sales count below goes by
    // reason and includes it.
    const std::string name =
        reason == TradeReason::BikeSold && note && note->used ? USED_BIKE_SOLD : TradeReasonName(reason);
    Append(book, {0, 0, name, note ? note->detail : std::string(), cash, gold, cashAfter, goldAfter});
    LedgerDay& today = Today(book);
    // A trade in gold alone moves no total; it shows only in its entry.
    if (cash > 0) {
        today.income[name] += cash;
    } else if (cash < 0) {
        today.expenses[name] -= cash;
    }
    today.endCash = cashAfter;
    if (reason == TradeReason::BikeSold) {
        ++today.sales;
    }
    if (note && !note->stand.empty()) {
        if (reason == TradeReason::BikeForStand) {
            book.stocked[note->stand] = book.day;
        } else if (reason == TradeReason::BikeSold && note->sale) {
            LedgerSale sale = *note->sale;
            sale.day = book.day;
            // Stocked on day 4 and sold on day 9 gives 5 days. Erasing the stand keeps its date
            // from being used for the next sale there.
            if (auto stocked = book.stocked.find(note->stand); stocked != book.stocked.end()) {
                sale.daysOnFloor = book.day - stocked->second;
                book.stocked.erase(stocked);
            }
            book.sales.push_back(sale);
        }
    }
    Write(book);
}

void Ledger::RecordEvent(const std::string& event, const std::string& detail) {
    Book& book = Current();
    GameSettingsData& settings = GameSettingsData::Instance();
    // An event moves no money, so both changes are 0. Names other than the two tested below leave
    // an entry and no count.
    Append(book, {0, 0, event, detail, 0, 0, settings.Cash().ToInt64(), settings.Gold()});
    LedgerDay& today = Today(book);
    if (event == THEFT) {
        ++today.thefts;
    } else if (event == OFFER_REFUSED) {
        ++today.refused;
    }
    Write(book);
}

void Ledger::EndDay() {
    Book& book = Current();
    // The closing balance goes to the old day, which Today creates if nothing happened in it,
    // before day moves on. After day 7 closes, day 8 has no totals record until its first trade or
    // event.
    Today(book).endCash = GameSettingsData::Instance().Cash().ToInt64();
    ++book.day;
    secondOfDay = 0.0;
    Write(book);
}

Ledger::Book Ledger::Read() {
    // Hands out a copy, so later trades do not alter what the caller holds.
    return Current();
}

void Ledger::SetSecondOfDay(double seconds) {
    secondOfDay = std::max(0.0, seconds);
}

double Ledger::SecondOfDay() {
    return secondOfDay;
}

std::string Ledger::Label(const std::string& reason) {
    std::string label = reason;
    if (!label.empty()) {
        // toupper is undefined for negative char values, hence the cast; bytes after the first
        // stay as they are.
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    }
    return label;
}
