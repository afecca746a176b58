/*
 * Exercises PreferenceStore first in memory, for typing, defaults, deletion, order and odd input,
 * then on real files, for reopening, damage, locks and failed writes. Values travel as a variant:
 * Set and GetLike pick the typed call from what it holds, and Same compares the result bit for
 * bit. The file tests share a fixture that gives each test its own folder and lists the files a
 * store has moved aside. Closing matters in them: a store is usually destroyed or flushed before
 * another connection reads the file. Log text is checked through a LogCapture made before the call
 * that should log.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = PreferenceStore::Value;

void Set(PreferenceStore& store, const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& typed) {
            using T = std::decay_t<decltype(typed)>;
            // The last branch takes whatever is neither int32_t nor float, so a new type in Value
            // would need a branch of its own here and a case in GetLike.
            if constexpr (std::is_same_v<T, int32_t>) {
                store.SetInt(key, typed);
            } else if constexpr (std::is_same_v<T, float>) {
                store.SetFloat(key, typed);
            } else {
                store.SetString(key, typed);
            }
        },
        value);
}

// Reads `key` with the getter of the type `like` holds, with a default that no case uses.
Value GetLike(const PreferenceStore& store, const std::string& key, const Value& like) {
    // The index follows the order of types in Value: 0 is int32_t, 1 is float, and the rest is
    // text. Because the defaults match no stored case, a lost value cannot look like a correct
    // one.
    switch (like.index()) {
    case 0:
        return store.GetInt(key, 424242);
    case 1:
        return store.GetFloat(key, 424242.5f);
    default:
        return store.GetString(key, "<default>");
    }
}

// Floats compare by bits, so that -0 and 0 differ and nothing is "close enough".
bool Same(const Value& a, const Value& b) {
    // Must come first: std::get<float>(b) below throws if b holds another type.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// For failure messages, not for comparing: a stream prints floats with six significant digits, so
// 123456.789f shows as 123457.
std::string Describe(const Value& value) {
    std::ostringstream out;
    std::visit([&](const auto& typed) { out << typed; }, value);
    return out.str();
}

struct Case {
    std::string key;
    Value value;
};

std::vector<Case> RoundTripCases() {
    using limits = std::numeric_limits<float>;
    // Floats cover both zeros, the ends of the range, a denormal and the infinities, but not NaN,
    // which the store refuses. The text with an embedded NUL needs its length of 12 given (6 + 1 +
    // 5), or it would end at "before". The empty string stands in once as a value and once as a
    // key. Keys must differ, since a later test compares the number of entries with the number of
    // cases.
    return {
        {"int zero", int32_t{0}},
        {"int one", int32_t{1}},
        {"int negative", int32_t{-123456}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float zero", 0.0f},
        {"float negative zero", -0.0f},
        {"float one", 1.0f},
        {"float tenth", 0.1f},
        {"float fraction", 123456.789f},
        {"float tiny", 1e-30f},
        {"float max", limits::max()},
        {"float lowest", limits::lowest()},
        {"float min normal", limits::min()},
        {"float denormal", limits::denorm_min()},
        {"float epsilon", limits::epsilon()},
        {"float infinity", limits::infinity()},
        {"float negative infinity", -limits::infinity()},
        {"text empty", std::string()},
        {"text plain", std::string("Showroom")},
        {"text unicode", std::string("Motorräder — 摩托车 🏍")},
        {"text embedded nul", std::string("before\0after", 12)},
        {"text quotes", std::string("O'Brien said \"hi\"; --")},
        {"text long", std::string(100000, 'x')},
        {"text number", std::string("42")},
        {"", std::string("empty key")},
    };
}

// Reads back only after the whole list has been written, so a write that disturbed another key
// shows too. A mismatch does not stop the loop.
void ExpectAllRoundTrip(const PreferenceStore& store, const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        const Value read = GetLike(store, c.key, c.value);
        EXPECT_TRUE(Same(read, c.value))
            << "key '" << c.key << "' wrote " << Describe(c.value) << ", read " << Describe(read);
    }
}

TEST(PreferenceStoreTest, EveryTypeRoundTripsExactly) {
    auto store = PreferenceStore::InMemory();
    const auto cases = RoundTripCases();
    for (const auto& c : cases) {
        Set(*store, c.key, c.value);
    }
    ExpectAllRoundTrip(*store, cases);
}

TEST(PreferenceStoreTest, ValueReadAsAnotherTypeIsAbsent) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("text", "42");
    store->SetString("float text", "2.5");

    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "none"), "none");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "none"), "none");
    // No coercion of text that happens to look like a number.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("float text", -1.0f), -1.0f);
    // A key exists whatever its type, even where a getter of another type has just returned its
    // default.
    EXPECT_TRUE(store->HasKey("int"));
    EXPECT_TRUE(store->HasKey("float"));
}

TEST(PreferenceStoreTest, WritingAnotherTypeReplacesTheValue) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");
    store->SetFloat("k", 5.5f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetFloat("k"), 5.5f);
    // One key holds one value: a change of type replaces the entry rather than adding one beside
    // it.
    EXPECT_EQ(store->Entries().size(), 1u);
}

TEST(PreferenceStoreTest, AbsentKeysGiveTheDefault) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("missing", -9), -9);
    EXPECT_EQ(store->GetFloat("missing", 1.25f), 1.25f);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting an absent key changes nothing and is no error.
    store->DeleteKey("never written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->Entries().empty());
    // DeleteAll empties the store but leaves it usable.
    store->SetInt("after", 3);
    EXPECT_EQ(store->GetInt("after"), 3);
}

TEST(PreferenceStoreTest, EntriesAreSortedByKeyWithTheirTypes) {
    auto store = PreferenceStore::InMemory();
    store->SetString("b", "bee");
    store->SetInt("c", -3);
    store->SetFloat("a", 0.5f);
    store->SetInt("B", 1);
    // Keys sort by byte value, not alphabetically: 'B' (66) comes before 'a' (97).
    const std::vector<PreferenceStore::Entry> expected = {
        {"B", int32_t{1}}, {"a", 0.5f}, {"b", std::string("bee")}, {"c", int32_t{-3}}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST(PreferenceStoreTest, NaNIsRefusedAndThePreviousValueKept) {
    auto store = PreferenceStore::InMemory();
    LogCapture log;
    store->SetFloat("speed", 1.5f);
    // SQLite turns a bound NaN into NULL, which could not be read back as a float.
    store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(log.Contains("NaN under 'speed'"));
}

TEST(PreferenceStoreTest, SqlMetacharactersAreOnlyData) {
    auto store = PreferenceStore::InMemory();
    const std::vector<std::string> keys = {
        "'",
        "\"",
        ";",
        "'); DROP TABLE preferences; --",
        "x' OR '1'='1",
        "%",
        "_",
        "*",
        "?1",
        ":key",
        "@key",
        "$key",
        "\\",
        "--",
        "/*",
        "a\nb",
        "key'); DELETE FROM preferences; --",
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each value carries the next key, and the last one wraps round to the first, so rows that
        // were mixed up would be noticed as well as lost ones.
        store->SetString(keys[i], keys[(i + 1) % keys.size()] + "'); DROP TABLE preferences; --");
    }
    EXPECT_FALSE(store->HasKey("anything else"));
    // Not among the keys, so nothing may go. Pasted into a statement, its OR 1=1 would match each
    // row.
    store->DeleteKey("' OR 1=1 --");
    ASSERT_EQ(store->Entries().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetString(keys[i]), keys[(i + 1) % keys.size()] + "'); DROP TABLE preferences; --")
            << keys[i];
    }
    // As a LIKE pattern this would match each key; as plain data it removes one entry and leaves
    // 16 of 17.
    store->DeleteKey("%");
    EXPECT_FALSE(store->HasKey("%"));
    EXPECT_EQ(store->Entries().size(), keys.size() - 1);
}

std::string ReadBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, with no error raised.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Replaces the whole content; binary mode keeps the bytes exactly as given.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string SeededGarbage(size_t size) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The
    // distribution draws int because the standard does not define it for char.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        b = static_cast<char>(byte(random));
    }
    return bytes;
}

// Runs SQL on a database file through a connection of its own, as another program would.
void ExecSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite and is copied before it is freed. The connection is closed
    // before the result is asserted, so a failing statement leaves no open handle or lock behind.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // A fatal assertion leaves just this helper: the test is marked as failed, but the caller goes
    // on.
    ASSERT_EQ(code, SQLITE_OK) << message;
}

class PreferenceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised names hold slashes; one flat folder per test keeps the clean-up complete.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test programs running side by side apart, and the test name does
        // the same within one program.
        dir_ = fs::temp_directory_path() / ("showroom-prefs-" + std::to_string(getpid()) + "-" + name);
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(dir_);
        // The "data" folder is not created here. Tests that open a store straight away rely on
        // OpenFile to make it, while those that plant a file first create it themselves.
        file_ = dir_ / "data" / "prefs.sqlite";
    }
    void TearDown() override {
        // The error_code overload reports trouble without throwing, so clean-up cannot fail a
        // test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Files moved aside next to the store, without their companions.
    std::vector<fs::path> AsideFiles() const {
        // Throws if the parent folder does not exist, so call it once the folder has been made.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferenceFileTest, ReopenedStoreKeepsEveryValueExactly) {
    const auto cases = RoundTripCases();
    {
        // The scope ends the first store's life, so the second one has to get its values from the
        // file.
        auto store = PreferenceStore::OpenFile(file_);
        for (const auto& c : cases) {
            Set(*store, c.key, c.value);
        }
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    ASSERT_TRUE(fs::exists(file_));
    auto reopened = PreferenceStore::OpenFile(file_);
    ExpectAllRoundTrip(*reopened, cases);
    EXPECT_FALSE(reopened->HasKey("deleted"));
    // The count catches extra rows, such as a deleted key that came back, which reading the known
    // keys would miss.
    EXPECT_EQ(reopened->Entries().size(), cases.size());
}

TEST_F(PreferenceFileTest, WriteIsInTheFileWhileTheStoreIsStillOpen) {
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Cash", 1200);
    // Writes may still be queued after SetInt returns; once Flush is done, another connection must
    // see them.
    store->Flush();
    // A second connection sees the committed value, as a restart after a crash would.
    auto other = PreferenceStore::OpenFile(file_);
    EXPECT_EQ(other->GetInt("Cash"), 1200);
}

// One way to spoil a store: the label becomes part of the test's name, and the function leaves a
// bad file at the path it is given.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

// GoogleTest finds this by argument lookup and prints the label instead of the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// PreferenceFileTest already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DamagedFileTest : public PreferenceFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreWorks) {
    fs::create_directories(file_.parent_path());
    GetParam().damage(file_);
    // Read before the store touches the file, so the copy moved aside can be compared byte for
    // byte.
    const std::string damagedBytes = ReadBytes(file_);
    {
        LogCapture log;
        auto store = PreferenceStore::OpenFile(file_);
        EXPECT_TRUE(store->Entries().empty());
        // Written and closed within this scope, then looked for again through a new store at the
        // end.
        store->SetInt("fresh", 1);
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_TRUE(log.Contains(file_.string() + " is damaged")) << "log lines: " << log.Lines().size();
    }
    const auto aside = AsideFiles();
    // Exactly one, and fatal because the next line indexes it.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
    // The fresh store is a real file, not the in-memory fallback.
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(
        DamageCase{"garbage", [](const fs::path& file) { WriteBytes(file, SeededGarbage(8192)); }},
        DamageCase{"short garbage", [](const fs::path& file) { WriteBytes(file, "not a db"); }},
        DamageCase{"header then garbage",
                   [](const fs::path& file) {
                       // The signature is 16 bytes including its NUL, so the length is given
                       // explicitly. With 4080 bytes of garbage the file is 4096 long: it passes a
                       // look at the signature but not at what follows.
                       WriteBytes(file, std::string("SQLite format 3\0", 16) + SeededGarbage(4080));
                   }},
        DamageCase{"foreign table",
                   [](const fs::path& file) {
                       // A healthy database whose table has the expected name but other columns;
                       // the layout has to count as damage too, not just broken pages.
                       ExecSql(file, "CREATE TABLE preferences (a, b); INSERT INTO preferences "
                                     "VALUES (1, 2);");
                   }},
        DamageCase{"damaged page",
                   [](const fs::path& file) {
                       {
                           auto store = PreferenceStore::OpenFile(file);
                           // 500 values of 100 characters are at least 50000 bytes, well beyond
                           // the three pages of 4096 that the check below asks for.
                           for (int i = 0; i < 500; ++i) {
                               store->SetString("key " + std::to_string(i), std::string(100, 'v'));
                           }
                       }
                       std::string bytes = ReadBytes(file);
                       ASSERT_GT(bytes.size(), 3u * 4096u);
                       const std::string garbage = SeededGarbage(4096);
                       // Overwrites bytes 4096 to 8191, the second page. The header in the first
                       // page stays intact, so the damage cannot be told from the start of the
                       // file. The store was closed in the scope above, so nothing of it is still
                       // writing.
                       bytes.replace(4096, garbage.size(), garbage);
                       WriteBytes(file, bytes);
                   }}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in these names, so spaces have to go.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PreferenceFileTest, CompanionFilesMoveAsideWithTheDamagedFile) {
    fs::create_directories(file_.parent_path());
    WriteBytes(file_, SeededGarbage(4096));
    const std::string wal = "stale log of the damaged file";
    // SQLite looks for a write-ahead log under the database's name plus "-wal". Left in place,
    // this one would sit beside the fresh database as if it belonged to it.
    WriteBytes(fs::path(file_.string() + "-wal"), wal);
    // The store is a temporary and closes at the end of this statement, so the files can be
    // inspected next.
    PreferenceStore::OpenFile(file_)->SetInt("fresh", 1);

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(fs::path(aside[0].string() + "-wal")), wal);
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("fresh"), 1);
}

TEST_F(PreferenceFileTest, EachDamagedFileKeepsItsOwnAsideName) {
    fs::create_directories(file_.parent_path());
    WriteBytes(file_, "first damage");
    PreferenceStore::OpenFile(file_);
    // Overwrites the fresh store that the line before put in place, so the same path is damaged
    // twice.
    WriteBytes(file_, "second damage");
    PreferenceStore::OpenFile(file_);

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The names need not sort by age, so the contents are compared in sorted order. A reused name
    // would have lost one of them.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PreferenceFileTest, UnusableFolderFallsBackToMemory) {
    fs::create_directories(dir_);
    // A plain file named "data" blocks the creation of the folder the store needs.
    WriteBytes(dir_ / "data", "a file where the folder should be");
    LogCapture log;
    auto store = PreferenceStore::OpenFile(file_);
    store->SetString("name", "still works");
    EXPECT_EQ(store->GetString("name"), "still works");
    EXPECT_TRUE(log.Contains("kept in memory"));
    // The obstacle itself is left as it was, neither replaced nor moved.
    EXPECT_EQ(ReadBytes(dir_ / "data"), "a file where the folder should be");
}

TEST_F(PreferenceFileTest, StoreThatCannotBeOpenedIsNotMovedAside) {
    // A folder in the file's place is not a damaged database: it must stay where it is.
    fs::create_directories(file_);
    LogCapture log;
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_TRUE(log.Contains("kept in memory"));
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferenceFileTest, StoreLockedByAnotherProgramIsNotMovedAside) {
    fs::create_directories(file_.parent_path());
    // Built by hand so that the database is sound and has the table the store expects: kind 1
    // marks an integer. Only the lock then stands in the store's way.
    ExecSql(file_, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                   "WITHOUT ROWID; INSERT INTO preferences VALUES ('Gold', 1, 50);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    // With SQLite's default rollback journal, an exclusive transaction keeps readers out as well,
    // so the store cannot even look at the table. Being busy must not be mistaken for damage.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    auto store = PreferenceStore::OpenFile(file_);
    EXPECT_TRUE(log.Contains("kept in memory"));
    // Goes to the in-memory store. Reading 50 at the end proves that it never reached the file,
    // not even when the store was closed.
    store->SetInt("Gold", 1);
    store.reset();
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("Gold"), 50);
}

TEST_F(PreferenceFileTest, FailedWriteIsLoggedWithKeyAndKeepsTheOldValue) {
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Gold", 50);
    // Puts 50 into the file before the lock is taken, so there is an old value to fall back to.
    store->Flush();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    // Takes the write lock alone: nobody else can write until the rollback, and so the next Flush
    // has to fail.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    store->SetInt("Gold", 999);
    // The new value is visible before it is stored. After the failed flush and TakeFailure the
    // same key reads 50 again, so a value read early may still be withdrawn.
    EXPECT_EQ(store->GetInt("Gold"), 999) << "reads follow writes at once";
    store->SetInt("Silver", 7);
    store->Flush();
    EXPECT_TRUE(log.Contains("could not write 'Gold': database is locked"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // The failure is collected once the lock is gone; the message names the key that could not be
    // written.
    const std::optional<std::string> failure = store->TakeFailure();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("Gold"), std::string::npos);
    EXPECT_EQ(store->GetInt("Gold"), 50) << "back to what the file holds";
    EXPECT_FALSE(store->HasKey("Silver")) << "what was queued after the failure is dropped too";
    store->SetInt("Gold", 60);
    store->Flush();
    // Empty now: the earlier failure was handed over by the first call, and this write succeeded.
    EXPECT_FALSE(store->TakeFailure());
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("Gold"), 60);
}

TEST_F(PreferenceFileTest, RowsEditedIntoAnotherShapeReadAsAbsent) {
    // Lets the store create its own table first, so the rows below meet the real layout.
    PreferenceStore::OpenFile(file_)->SetInt("valid", 1);
    // Each row breaks one rule: text under the integer kind, 5000000000 above the int32_t limit of
    // 2147483647, 1e300 above the float limit of about 3.4e38, NULL for a float, and a kind the
    // store does not know.
    ExecSql(file_,
            "INSERT INTO preferences VALUES ('int as text', 1, 'abc'), ('int too big', 1, 5000000000), "
            "('float too big', 2, 1e300), ('float null', 2, NULL), ('unknown kind', 9, 1);");
    LogCapture log;
    auto store = PreferenceStore::OpenFile(file_);
    EXPECT_EQ(store->GetInt("int as text", -1), -1);
    EXPECT_EQ(store->GetInt("int too big", -1), -1);
    EXPECT_EQ(store->GetFloat("float too big", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("float null", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("unknown kind", -1), -1);
    EXPECT_TRUE(log.Contains("'int too big' holds a value that is not of its kind"));
    // Entries leaves the bad rows out as well, while the sound row beside them survives: one odd
    // row does not make the file count as damaged.
    const std::vector<PreferenceStore::Entry> expected = {{"valid", int32_t{1}}};
    EXPECT_EQ(store->Entries(), expected);
}

} // namespace
} // namespace engine
