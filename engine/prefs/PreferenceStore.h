#pragma once

#include "engine/prefs/CommitQueue.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Integer, float and text values by key, and the saved content of scenes, kept in one SQLite database so
// that a balance and the scene bought with it are committed in one transaction.
//
// Reads come from an in-memory copy of every value, loaded at open and written through by every setter, so
// they never touch the file and never lag behind a write. Writes are committed in the order they were made
// on a worker thread (a store in memory commits at once): a setter alone is one commit; the writes between
// BeginBatch and CommitBatch, with the scene content staged there, are one transaction that lands whole or
// not at all. Landed commits are always a prefix of those made. A failed commit is logged; the commits queued
// after it are dropped and TakeFailure puts the in-memory copy back to what the file holds. Dropping the
// store waits for every queued commit. Used from the game thread only.
class PreferenceStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    struct Entry {
        std::string key;
        Value value;

        bool operator==(const Entry&) const = default;
    };

    // Opens or creates the store in `file`, creating its folders. A damaged file is moved aside and replaced
    // by a fresh store (Recovered() names the copy kept); when no file can be used the store lives in memory
    // for this run. While another copy of the game has the file open, this one reads it but writes nothing.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> InMemory();
    // Moves a store file and its companions aside unopened (for a file that ended the last start); the name
    // of the copy kept, or nothing when there was no file or it could not be moved.
    static std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                             const std::string& reason);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // False while another copy of the game owns the file: every write is refused (logged).
    bool CanWrite() const { return writable_; }
    // The store's file; empty for a store in memory.
    const std::filesystem::path& File() const { return file_; }

    void SetInt(const std::string& key, int32_t value);
    // NaN is refused (logged, previous value kept): SQLite would store it as NULL.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // A key written with another type reads as absent.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Every value; saved scenes stay.
    void DeleteAll();

    // Every stored value, sorted by key.
    std::vector<Entry> Entries() const;

    // Batches nest: the outermost CommitBatch queues the one transaction.
    void BeginBatch();
    // Joins the open batch: the scene's saved content.
    void StageSave(const std::string& scene, std::string content);
    void CommitBatch();

    // The saved content of a scene as last committed (queued commits land first); nothing without one.
    std::optional<std::string> SavedScene(const std::string& scene);
    // Waits for every queued commit.
    void Flush();
    // A commit failed since the last call: why. The in-memory copy then holds what the file holds. Waits for
    // no commit: Flush first to learn the fate of every commit made so far.
    std::optional<std::string> TakeFailure();

    // Moves the whole store (values and saved scenes) aside and goes on with a fresh one; the name of the
    // copy kept (empty in memory, where everything is simply forgotten), or nothing when it could not be
    // moved.
    std::optional<std::filesystem::path> SetAside(const std::string& reason);
    // The copy of a damaged file that opening kept aside, if any.
    const std::optional<std::filesystem::path>& Recovered() const { return recovered_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class OpenOutcome { OK, DAMAGED, UNAVAILABLE };
    struct OpenResult {
        OpenOutcome outcome;
        std::string message;
    };

    // One row's change: a value written, or (no value) the key deleted, or every value deleted.
    struct Change {
        std::string key;
        std::optional<Value> value;
        bool everyKey = false;
    };
    struct Stage {
        std::string scene;
        std::string content;
    };
    struct Transaction {
        std::vector<Change> changes;
        std::vector<Stage> saves;
    };

    PreferenceStore() = default;
    static std::unique_ptr<PreferenceStore> Create(bool onDisk);
    OpenResult Open(const std::string& location, bool onDisk);
    void Close();
    void LoadCache();

    void Write(Change change);
    void Queue(Transaction transaction);
    // Runs on the worker: the whole transaction, or nothing of it.
    std::optional<std::string> Apply(const Transaction& transaction);
    std::optional<std::string> ApplyChange(const Change& change);
    std::optional<Value> DecodeRow(sqlite3_stmt* row, int kindColumn, const std::string& key) const;
    std::string Failure(const std::string& action) const;

    template <typename T> T ReadAs(const std::string& key, const T& def) const {
        auto found = cache_.find(key);
        if (found != cache_.end()) {
            if (auto* typed = std::get_if<T>(&found->second)) {
                return *typed;
            }
        }
        return def;
    }

    sqlite3* db_ = nullptr;
    Statement upsert_;
    Statement selectAll_;
    Statement delete_;
    Statement deleteAll_;
    Statement saveUpsert_;
    Statement saveSelect_;
    std::filesystem::path file_;
    bool writable_ = true;
    // The lock file held for this store; empty in memory or when another copy holds it.
    std::string lockFile_;
    std::optional<std::filesystem::path> recovered_;
    std::map<std::string, Value, std::less<>> cache_;
    int batchDepth_ = 0;
    Transaction batch_;
    // Last, so that it is dropped first: queued commits still use the connection.
    std::unique_ptr<CommitQueue> commits_;
};

} // namespace engine
