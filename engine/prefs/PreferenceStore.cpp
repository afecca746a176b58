#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Written into the kind column of every row: never renumber.
constexpr int KIND_INT = 1;
constexpr int KIND_FLOAT = 2;
constexpr int KIND_TEXT = 3;

// Another copy of the game holding a write lock briefly should delay us, not push us into memory.
constexpr int BUSY_TIMEOUT_MS = 2000;

// In WAL mode with synchronous=NORMAL a commit is in the log file when the call returns: it survives the game
// crashing or being killed, and only a power cut or OS crash can lose the last commits, never the database's
// consistency. Syncing every commit (FULL) would cost a disk flush per stored value for little gain here.
constexpr const char* DISK_SETTINGS = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

constexpr size_t QUICK_CHECK_REPORT_CHARS = 200;

constexpr const char* CREATE_TABLES =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    // Saved content is large: a rowid table keeps it out of the key's b-tree.
    "CREATE TABLE IF NOT EXISTS saves (scene TEXT PRIMARY KEY NOT NULL, content BLOB NOT NULL);";

// Held while a copy of the game uses the store, so a second copy knows to keep its hands off.
constexpr const char* LOCK_SUFFIX = ".lock";

// The files SQLite keeps beside a database in WAL mode; they belong to the database they sit beside.
constexpr std::array<const char*, 2> COMPANIONS = {"-wal", "-shm"};

constexpr int KindOf(int32_t) {
    return KIND_INT;
}
constexpr int KindOf(float) {
    return KIND_FLOAT;
}
constexpr int KindOf(const std::string&) {
    return KIND_TEXT;
}

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // The caller's string outlives the statement's use of it, so SQLite need not copy it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int Bind(sqlite3_stmt* statement, int index, int32_t value) {
    return sqlite3_bind_int(statement, index, value);
}
int Bind(sqlite3_stmt* statement, int index, float value) {
    return sqlite3_bind_double(statement, index, static_cast<double>(value));
}
int Bind(sqlite3_stmt* statement, int index, const std::string& value) {
    return BindText(statement, index, value);
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// Resets a reused statement on every way out, so that it never keeps a read transaction open (which would
// stop WAL checkpoints) and is ready for the next call.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() { sqlite3_reset(statement_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// A name beside `file` that no earlier damaged copy (or its companions) uses.
fs::path FreeAsideName(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + Timestamp());
    for (int n = 1;; ++n) {
        const fs::path candidate = n == 1 ? base : WithSuffix(base, "-" + std::to_string(n));
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) &&
            !Exists(WithSuffix(candidate, "-shm"))) {
            return candidate;
        }
    }
}

// Moves a damaged database and its companions aside, keeping the old bytes for a look while the next open
// starts fresh. Returns the new name of the database.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const fs::path aside = FreeAsideName(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        Log().error("Preferences: could not move {} aside: {}", file.string(), error.message());
        return std::nullopt;
    }
    for (const char* suffix : COMPANIONS) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) {
            continue;
        }
        fs::rename(companion, WithSuffix(aside, suffix), error);
        if (error) {
            // A stale log left beside the fresh database would be replayed into it.
            fs::remove(companion, error);
        }
        if (error) {
            Log().error("Preferences: could not move {} aside: {}", companion.string(), error.message());
            return std::nullopt;
        }
    }
    return aside;
}

// The locks this process holds, by lock file: stores opened again in the same process (a restart inside one
// run, a tool beside the game) share the lock, since they are one copy of the game.
struct HeldLock {
    int fd = -1;
    int users = 0;
};
std::mutex heldLocksMutex;
std::map<std::string, HeldLock> heldLocks;

// True when this process owns the lock file of the store, now or already.
bool TakeLock(const std::string& lockFile) {
    const std::lock_guard lock(heldLocksMutex);
    HeldLock& held = heldLocks[lockFile];
    if (held.users == 0) {
        held.fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (held.fd >= 0 && ::flock(held.fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(held.fd);
            heldLocks.erase(lockFile);
            return false;
        }
    }
    ++held.users;
    return true;
}

void ReleaseLock(const std::string& lockFile) {
    const std::lock_guard lock(heldLocksMutex);
    auto it = heldLocks.find(lockFile);
    if (it != heldLocks.end() && --it->second.users == 0) {
        if (it->second.fd >= 0) {
            ::close(it->second.fd);
        }
        heldLocks.erase(it);
    }
}

} // namespace

void PreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<PreferenceStore> PreferenceStore::Create(bool onDisk) {
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore());
    store->commits_ = std::make_unique<CommitQueue>(!onDisk);
    return store;
}

std::optional<std::filesystem::path> PreferenceStore::SetFileAside(const std::filesystem::path& file,
                                                                   const std::string& reason) {
    if (!Exists(file)) {
        return std::nullopt;
    }
    auto aside = MoveAside(file);
    if (aside) {
        Log().error("Preferences: {} {}; moved it to {} and started a fresh store", file.string(), reason,
                    aside->string());
    }
    return aside;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), error);
    }
    if (error) {
        Log().error(
            "Preferences: cannot create the folder of {} ({}); preferences are kept in memory for this run",
            name, error.message());
        return InMemory();
    }
    auto store = Create(true);
    store->file_ = file;
    const std::string lockFile =
        fs::absolute(WithSuffix(file, LOCK_SUFFIX), error).lexically_normal().string();
    if (TakeLock(lockFile)) {
        store->lockFile_ = lockFile;
    } else {
        // Two copies writing one store would each commit trades the other never sees.
        store->writable_ = false;
        Log().error("Preferences: {} is in use by another copy of the game; this one changes nothing in it",
                    name);
    }
    OpenResult result = store->Open(name, true);
    if (result.outcome == OpenOutcome::DAMAGED && store->writable_) {
        if (const auto aside = MoveAside(file)) {
            Log().error("Preferences: {} is damaged ({}); moved it to {} and started a fresh store", name,
                        result.message, aside->string());
            store->recovered_ = aside;
            result = store->Open(name, true);
        }
    }
    if (result.outcome == OpenOutcome::OK) {
        store->LoadCache();
        return store;
    }
    Log().error("Preferences: cannot use {} ({}); preferences are kept in memory for this run", name,
                result.message);
    auto fallback = InMemory();
    // A copy that may not write the file must not trade in memory either.
    fallback->writable_ = store->writable_;
    return fallback;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    auto store = Create(false);
    const OpenResult result = store->Open(":memory:", false);
    if (result.outcome != OpenOutcome::OK) {
        // Only running out of memory gets here. The statements stay null, which SQLite answers with a misuse
        // code, so every commit fails and is logged instead of crashing.
        Log().critical("Preferences: cannot open an in-memory store ({}); nothing will be kept",
                       result.message);
    }
    return store;
}

PreferenceStore::~PreferenceStore() {
    // Every queued commit lands before the connection goes.
    commits_.reset();
    Close();
    if (!lockFile_.empty()) {
        ReleaseLock(lockFile_);
    }
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& location, bool onDisk) {
    auto fail = [this](int code) {
        // Our SQL is fixed, so a plain error while setting up means the file is not the database we expect.
        const int primary = code & 0xff;
        const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
        OpenResult result{damaged ? OpenOutcome::DAMAGED : OpenOutcome::UNAVAILABLE,
                          db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
        Close();
        return result;
    };
    // No SQLITE_OPEN_URI: a file name is only ever a file name.
    int code = sqlite3_open_v2(location.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // Checks come before anything that writes, and closing may not fold a log into the database until the
    // checks pass, so that a damaged file and its companions are moved aside exactly as they were found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
        const Statement check(raw);
        if (code != SQLITE_OK || (code = sqlite3_step(check.get())) != SQLITE_ROW) {
            return fail(code);
        }
        std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            // The report lists every damaged page; its start is enough for one log line.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            Close();
            return {OpenOutcome::DAMAGED, "quick_check: " + verdict.substr(0, QUICK_CHECK_REPORT_CHARS)};
        }
    }
    // Created and checked in one transaction, so a file that proves foreign is left exactly as it was.
    if (writable_ && ((code = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK ||
                      (code = sqlite3_exec(db_, CREATE_TABLES, nullptr, nullptr, nullptr)) != SQLITE_OK)) {
        return fail(code);
    }
    // Preparing against the tables also checks existing tables have our columns and key.
    const std::array<std::pair<Statement*, const char*>, 6> statements = {{
        {&upsert_, "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&selectAll_, "SELECT key, kind, value FROM preferences ORDER BY key"},
        {&delete_, "DELETE FROM preferences WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM preferences"},
        {&saveUpsert_, "INSERT INTO saves (scene, content) VALUES (?1, ?2) "
                       "ON CONFLICT (scene) DO UPDATE SET content = excluded.content"},
        {&saveSelect_, "SELECT content FROM saves WHERE scene = ?1"},
    }};
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement->reset(raw);
        if (code != SQLITE_OK) {
            return fail(code);
        }
    }
    if (writable_ && (code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code);
    }
    if (onDisk && writable_ &&
        (code = sqlite3_exec(db_, DISK_SETTINGS, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {OpenOutcome::OK, {}};
}

void PreferenceStore::Close() {
    for (Statement* statement : {&upsert_, &selectAll_, &delete_, &deleteAll_, &saveUpsert_, &saveSelect_}) {
        statement->reset();
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PreferenceStore::LoadCache() {
    cache_.clear();
    sqlite3_stmt* statement = selectAll_.get();
    if (!statement) {
        return;
    }
    const ResetOnExit reset(statement);
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        if (auto value = DecodeRow(statement, 1, key)) {
            cache_.emplace(std::move(key), std::move(*value));
        }
    }
    if (code != SQLITE_DONE) {
        Log().error("Preferences: {}", Failure("read the stored values"));
    }
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
    Write({key, value});
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Log().error("Preferences: refused to store NaN under '{}'; the previous value is kept", key);
        return;
    }
    Write({key, value});
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write({key, value});
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t def) const {
    return ReadAs(key, def);
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    return ReadAs(key, def);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    return ReadAs(key, def);
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return cache_.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Write({key, std::nullopt});
}

void PreferenceStore::DeleteAll() {
    Write({{}, std::nullopt, true});
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        entries.push_back({key, value});
    }
    return entries;
}

void PreferenceStore::Write(Change change) {
    if (!writable_) {
        Log().error("Preferences: '{}' not written: another copy of the game owns the store", change.key);
        return;
    }
    if (change.everyKey) {
        cache_.clear();
    } else if (change.value) {
        cache_.insert_or_assign(change.key, *change.value);
    } else {
        cache_.erase(change.key);
    }
    if (batchDepth_ > 0) {
        batch_.changes.push_back(std::move(change));
        return;
    }
    Transaction single;
    single.changes.push_back(std::move(change));
    Queue(std::move(single));
}

void PreferenceStore::BeginBatch() {
    ++batchDepth_;
}

void PreferenceStore::StageSave(const std::string& scene, std::string content) {
    if (!writable_) {
        Log().error("Preferences: the save of '{}' not written: another copy of the game owns the store",
                    scene);
        return;
    }
    const bool alone = batchDepth_ == 0;
    if (alone) {
        BeginBatch();
    }
    batch_.saves.push_back({scene, std::move(content)});
    if (alone) {
        CommitBatch();
    }
}

void PreferenceStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Log().error("Preferences: a batch was committed that was never begun");
        return;
    }
    if (--batchDepth_ > 0) {
        return;
    }
    Transaction transaction = std::move(batch_);
    batch_ = {};
    if (!transaction.changes.empty() || !transaction.saves.empty()) {
        Queue(std::move(transaction));
    }
}

void PreferenceStore::Queue(Transaction transaction) {
    auto shared = std::make_shared<const Transaction>(std::move(transaction));
    commits_->Push([this, shared] { return Apply(*shared); });
}

std::optional<std::string> PreferenceStore::Apply(const Transaction& transaction) {
    const bool grouped = transaction.changes.size() + transaction.saves.size() > 1;
    // IMMEDIATE takes the write lock up front, so a busy store fails the commit before any row changes.
    std::optional<std::string> failed;
    if (grouped && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failed = Failure("begin a transaction");
        Log().error("Preferences: {}; nothing of that commit was stored", *failed);
        return failed;
    }
    for (const Change& change : transaction.changes) {
        if ((failed = ApplyChange(change))) {
            break;
        }
    }
    for (size_t i = 0; !failed && i < transaction.saves.size(); ++i) {
        const Stage& stage = transaction.saves[i];
        const std::string& content = stage.content;
        sqlite3_stmt* statement = saveUpsert_.get();
        const ResetOnExit reset(statement);
        if (BindText(statement, 1, stage.scene) != SQLITE_OK ||
            sqlite3_bind_blob64(statement, 2, content.data(), content.size(), SQLITE_STATIC) != SQLITE_OK ||
            sqlite3_step(statement) != SQLITE_DONE) {
            failed = Failure("save scene '" + stage.scene + "'");
        }
    }
    if (grouped) {
        if (!failed && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failed = Failure("commit");
        }
        if (failed) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (failed) {
        Log().error("Preferences: {}; nothing of that commit was stored", *failed);
    }
    return failed;
}

std::optional<std::string> PreferenceStore::ApplyChange(const Change& change) {
    if (change.everyKey) {
        const ResetOnExit reset(deleteAll_.get());
        return sqlite3_step(deleteAll_.get()) == SQLITE_DONE ? std::nullopt
                                                             : std::optional(Failure("delete every key"));
    }
    if (!change.value) {
        sqlite3_stmt* statement = delete_.get();
        const ResetOnExit reset(statement);
        if (BindText(statement, 1, change.key) != SQLITE_OK || sqlite3_step(statement) != SQLITE_DONE) {
            return Failure("delete '" + change.key + "'");
        }
        return std::nullopt;
    }
    sqlite3_stmt* statement = upsert_.get();
    const ResetOnExit reset(statement);
    const int code = std::visit(
        [&](const auto& typed) {
            int bound = BindText(statement, 1, change.key);
            if (bound == SQLITE_OK) {
                bound = sqlite3_bind_int(statement, 2, KindOf(typed));
            }
            if (bound == SQLITE_OK) {
                bound = Bind(statement, 3, typed);
            }
            return bound == SQLITE_OK ? sqlite3_step(statement) : bound;
        },
        *change.value);
    if (code != SQLITE_DONE) {
        return Failure("write '" + change.key + "'");
    }
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::SavedScene(const std::string& scene) {
    Flush();
    sqlite3_stmt* statement = saveSelect_.get();
    if (!statement) {
        return std::nullopt;
    }
    const ResetOnExit reset(statement);
    int code = BindText(statement, 1, scene);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    if (code == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    if (code != SQLITE_DONE) {
        Log().error("Preferences: {}", Failure("read the save of '" + scene + "'"));
    }
    return std::nullopt;
}

void PreferenceStore::Flush() {
    commits_->Drain();
}

std::optional<std::string> PreferenceStore::TakeFailure() {
    std::optional<std::string> failure = commits_->TakeFailure();
    if (failure) {
        // What the game shows must be what a restart would find.
        LoadCache();
    }
    return failure;
}

std::optional<std::filesystem::path> PreferenceStore::SetAside(const std::string& reason) {
    Flush();
    if (file_.empty()) {
        Log().error("Preferences: the store in memory {}; it starts again empty", reason);
        DeleteAll();
        if (sqlite3_exec(db_, "DELETE FROM saves", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log().error("Preferences: {}", Failure("forget the saved scenes"));
        }
        return std::filesystem::path();
    }
    if (!writable_) {
        Log().error("Preferences: {} {}, but another copy of the game owns it; it is left as it is",
                    file_.string(), reason);
        return std::nullopt;
    }
    Close();
    const std::optional<fs::path> aside = SetFileAside(file_, reason);
    const OpenResult result = Open(file_.string(), true);
    if (result.outcome != OpenOutcome::OK) {
        Log().error("Preferences: cannot start a fresh {} ({}); nothing will be kept", file_.string(),
                    result.message);
    }
    LoadCache();
    return aside;
}

std::optional<PreferenceStore::Value> PreferenceStore::DecodeRow(sqlite3_stmt* row, int kindColumn,
                                                                 const std::string& key) const {
    // Rows are only ever written by Write, but the file is the player's: a row edited into something else
    // reads as absent rather than as a made-up value.
    const int kind = sqlite3_column_int(row, kindColumn);
    const int valueColumn = kindColumn + 1;
    const int type = sqlite3_column_type(row, valueColumn);
    if (kind == KIND_INT && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, valueColumn);
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(value);
        }
    } else if (kind == KIND_FLOAT && type == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, valueColumn);
        if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(value);
        }
    } else if (kind == KIND_TEXT && type == SQLITE_TEXT) {
        return ColumnText(row, valueColumn);
    }
    Log().warn("Preferences: '{}' holds a value that is not of its kind {}; it reads as absent", key, kind);
    return std::nullopt;
}

std::string PreferenceStore::Failure(const std::string& action) const {
    return "could not " + action + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
}

} // namespace engine
