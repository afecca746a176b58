#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Integer, float and text values by key, kept in one SQLite table. Every setter commits on its own: once the
// call returns the value survives the game crashing (WAL, synchronous=NORMAL; see the source). Failures are
// logged and never thrown: a failed write keeps the previous value, a failed read gives the caller's default.
// Used from the game thread only (statements are reused).
class PreferenceStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    struct Entry {
        std::string key;
        Value value;

        bool operator==(const Entry&) const = default;
    };

    // Opens or creates the store in `file`, creating its folders. A damaged file is moved aside and replaced
    // by a fresh store; when no file can be used the store lives in memory for this run.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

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
    void DeleteAll();

    // Every stored value, sorted by key.
    std::vector<Entry> Entries() const;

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

    PreferenceStore() = default;
    OpenResult Open(const std::string& location, bool onDisk);
    void Close();

    void Write(const std::string& key, const Value& value);
    std::optional<Value> Read(const std::string& key) const;
    std::optional<Value> DecodeRow(sqlite3_stmt* row, int kindColumn, const std::string& key) const;
    void LogFailure(const std::string& action) const;

    template <typename T> T ReadAs(const std::string& key, const T& def) const {
        auto value = Read(key);
        if (value) {
            if (auto* typed = std::get_if<T>(&*value)) {
                return std::move(*typed);
            }
        }
        return def;
    }

    sqlite3* db_ = nullptr;
    Statement upsert_;
    Statement select_;
    Statement selectAll_;
    Statement exists_;
    Statement delete_;
    Statement deleteAll_;
};

} // namespace engine
