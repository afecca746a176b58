// The save lives in the preference store and commits with the values changed beside it: both land, or
// neither; a commit that fails puts the store and the scene back to the last one that landed.
#include "engine/core/Log.h"
#include "engine/save/SaveGame.h"
#include "tests/engine/save/SaveProbes.h"
#include "tests/engine/save/SaveTestWorld.h"
#include "tests/support/StoreFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace engine {
namespace {

using saveprobes::Keeper;

class SaveTransactionTest : public SaveTestWorld {
public:
    // A trade as the game makes one: a balance and the scene's save in one batch.
    void Trade(int cash, int price) {
        Store().BeginBatch();
        Store().SetInt("Cash", cash);
        Get<Keeper>("Manager").price = price;
        ASSERT_TRUE(Saves().Save());
        Store().CommitBatch();
    }
    void Reopen(std::unique_ptr<PreferenceStore> store) {
        GetWorld().System<Preferences>().Use(std::move(store));
    }
    // Another program holding the file's write lock, as a second copy of the game mid-commit would.
    class WriteLock {
    public:
        explicit WriteLock(const std::filesystem::path& file) {
            EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        ~WriteLock() {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

    private:
        sqlite3* db_ = nullptr;
    };
};

TEST_F(SaveTransactionTest, TheBalanceAndTheSaveOfATradeComeBackTogetherAfterARestart) {
    Start();
    Trade(700, 42);
    Store().Flush();
    // A restart: a fresh connection to the same file.
    Reopen(PreferenceStore::InMemory());
    Reopen(PreferenceStore::OpenFile(StoreFile()));
    Reload();
    EXPECT_EQ(Store().GetInt("Cash"), 700);
    EXPECT_EQ(Get<Keeper>("Manager").price, 42);
}

TEST_F(SaveTransactionTest, ACommitThatFailsLandsNothingAndPutsTheSceneBackToTheLastCommit) {
    Start();
    Trade(700, 42);
    Store().Flush();
    {
        const WriteLock lock(StoreFile());
        LogCapture log;
        Trade(500, 77);
        // What the game shows until the commit's fate is known.
        EXPECT_EQ(Store().GetInt("Cash"), 500);
        Store().Flush();
        StepFrames(2);
        EXPECT_TRUE(log.Contains("nothing of that commit was stored"));
    }
    EXPECT_EQ(Store().GetInt("Cash"), 700) << "the store is back to what the file holds";
    EXPECT_EQ(Get<Keeper>("Manager").price, 42) << "the scene is back to the last save that landed";
    const std::vector<std::string> notices = GetWorld().System<Preferences>().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("could not be saved"), std::string::npos);
    // Commits made after the failure was taken land again.
    Trade(600, 50);
    Store().Flush();
    Reopen(PreferenceStore::InMemory());
    Reopen(PreferenceStore::OpenFile(StoreFile()));
    Reload();
    EXPECT_EQ(Store().GetInt("Cash"), 600);
    EXPECT_EQ(Get<Keeper>("Manager").price, 50);
}

TEST_F(SaveTransactionTest, WhileAnotherCopyOfTheGameHoldsTheStoreThisOneReadsItButChangesNothing) {
    Start();
    Trade(700, 42);
    Reopen(PreferenceStore::InMemory());
    {
        const storefiles::OtherCopy other(StoreFile());
        ASSERT_TRUE(other.Holds());
        auto second = PreferenceStore::OpenFile(StoreFile());
        EXPECT_FALSE(second->CanWrite());
        EXPECT_EQ(second->GetInt("Cash"), 700);
        second->SetInt("Cash", 1);
        second->StageSave(SCENE, "{}");
    }
    auto reopened = PreferenceStore::OpenFile(StoreFile());
    EXPECT_TRUE(reopened->CanWrite());
    EXPECT_EQ(reopened->GetInt("Cash"), 700);
    EXPECT_NE(reopened->SavedScene(SCENE).value_or("{}"), "{}") << "the save of the first copy stays";
}

TEST_F(SaveTransactionTest, ASceneChangeWaitsForTheQueuedCommits) {
    Start();
    for (int price = 1; price <= 20; ++price) {
        Trade(price * 10, price);
    }
    // No flush: loading the scene must see the last of them.
    Reload();
    EXPECT_EQ(Get<Keeper>("Manager").price, 20);
}

// The marker is there only while a save is being read and applied: a load that returns, good or refused,
// removes it, so only a start that died on the save leaves it for the next start.
TEST_F(SaveTransactionTest, TheLoadMarkerOutlivesNoLoad) {
    const std::filesystem::path marker = DataFolder() / "loading.marker";
    Saves().SetLoadMarker(marker);
    Start();
    Trade(700, 42);
    for (const std::string& text : {ReadSaveText(), std::string("{")}) {
        WriteSaveText(text);
        Reload();
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
}

// A save.json of the older version is read once into the store and set aside; one of another scene stays.
TEST_F(SaveTransactionTest, AnOlderSaveFileIsImportedOnceAndOneOfAnotherSceneIsKept) {
    Start();
    Get<Keeper>("Manager").price = 42;
    ASSERT_TRUE(Saves().Save());
    const std::string text = ReadSaveText();
    GetWorld().System<Preferences>().Use(PreferenceStore::InMemory());
    std::ofstream(LegacyFile(), std::ios::binary) << text;
    Reload();
    EXPECT_EQ(Get<Keeper>("Manager").price, 42);
    EXPECT_FALSE(std::filesystem::exists(LegacyFile())) << "set aside once imported";
    EXPECT_TRUE(HasSave());
    Get<Keeper>("Manager").price = 5;
    Reload();
    EXPECT_EQ(Get<Keeper>("Manager").price, 42) << "read from the store now";

    Json other = Json::parse(text);
    other["scene"] = "Menu";
    GetWorld().System<Preferences>().Use(PreferenceStore::InMemory());
    std::ofstream(LegacyFile(), std::ios::binary) << other.dump();
    Reload();
    EXPECT_EQ(Get<Keeper>("Manager").price, 10);
    Saves().Save();
    Reload();
    EXPECT_TRUE(std::filesystem::exists(LegacyFile())) << "never overwritten";
}

} // namespace
} // namespace engine
