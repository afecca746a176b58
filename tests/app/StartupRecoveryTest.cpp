// Start-up opens the data folder's store: a store or save that ended the last start while it was loading is
// set aside before anything reads it, a damaged store goes aside with the older save.json, each logged with
// the copy kept and told to the player.
#include "app/showroom/StartupRecovery.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

class StartupRecoveryTest : public ::testing::Test {
protected:
    // A store with cash in it and a save, as the last run left them.
    void LastRun() {
        auto store = engine::PreferenceStore::OpenFile(folder / "prefs.sqlite");
        store->SetString("Cash", "1234");
        storefiles::PutSave(*store, "Gameplay", R"({"magic": "showroom-save"})");
    }
    bool Exists(const std::string& name) const { return fs::exists(folder / name); }
    // Matches only the beginning of a name, for copies whose full name the test does not fix. It
    // looks at the folder's direct entries and does not descend.
    bool AnyStartingWith(const std::string& prefix) const {
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            if (entry.path().filename().string().starts_with(prefix)) {
                return true;
            }
        }
        return false;
    }

    engine::TempFolder folder{"startup-recovery"};
};

TEST_F(StartupRecoveryTest, AStoreThatWasLoadingWhenTheLastStartEndedIsSetAsideWithTheOlderSave) {
    LastRun();
    std::ofstream(folder / "save.json") << "{}";
    // The marker is what tells this start from a clean one: the last test below prepares the same
    // store without it and expects the store to be kept in use.
    std::ofstream(folder / "loading.marker") << "the save of 'Gameplay'\n";
    // The capture has to exist before the folder is opened, or the lines logged while opening it
    // would be missed.
    engine::LogCapture log;
    engine::World world;
    OpenDataFolder(world, folder.Path());

    auto& preferences = world.System<engine::Preferences>();
    EXPECT_FALSE(preferences.Store().HasKey("Cash")) << "a fresh game, not the one that crashed";
    EXPECT_FALSE(Exists("loading.marker"));
    const auto aside = storefiles::AsideCopies(folder.Path());
    // Fatal on failure, because the checks below index the first copy.
    ASSERT_EQ(aside.size(), 1u);
    // Opening the copy as a store and reading both a plain value and the save shows that it is
    // still usable, not merely present.
    EXPECT_EQ(engine::PreferenceStore::OpenFile(aside[0])->GetString("Cash"), "1234") << "kept whole";
    EXPECT_EQ(storefiles::SaveIn(aside[0], "Gameplay"), std::string(R"({"magic": "showroom-save"})"));
    EXPECT_FALSE(Exists("save.json"));
    EXPECT_TRUE(Exists("save.json.crashed"));
    EXPECT_TRUE(log.Contains("kept aside as " + aside[0].filename().string()));
    // Exactly one notice is expected although two files were moved, and it must name the store's
    // copy so the player can find it.
    const auto notices = preferences.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(aside[0].filename().string()), std::string::npos);
}

TEST_F(StartupRecoveryTest, ADamagedStoreGoesAsideWithTheOlderSave) {
    // 4096 bytes of 'x' lack the header that every SQLite database starts with, so the file exists
    // but cannot be read as one.
    std::ofstream(folder / "prefs.sqlite") << std::string(4096, 'x');
    std::ofstream(folder / "save.json") << "{}";
    engine::World world;
    OpenDataFolder(world, folder.Path());
    EXPECT_EQ(storefiles::AsideCopies(folder.Path()).size(), 1u);
    // The suffix differs from the ".crashed" used after an interrupted load, so the name of the
    // copy tells which of the two causes set it aside.
    EXPECT_TRUE(AnyStartingWith("save.json.with-damaged-store"));
    EXPECT_FALSE(Exists("save.json"));
    EXPECT_EQ(world.System<engine::Preferences>().TakeNotices().size(), 1u);
    // The replacement must accept writes, otherwise the new game could not be saved.
    EXPECT_TRUE(world.System<engine::Preferences>().Store().CanWrite());
}

TEST_F(StartupRecoveryTest, AStoreThatLoadedCleanlyIsUsedAsItIs) {
    LastRun();
    engine::World world;
    OpenDataFolder(world, folder.Path());
    // The value has to survive, and with no copy and no notice a normal start stays invisible to
    // the player.
    EXPECT_EQ(world.System<engine::Preferences>().Store().GetString("Cash"), "1234");
    EXPECT_TRUE(storefiles::AsideCopies(folder.Path()).empty());
    EXPECT_TRUE(world.System<engine::Preferences>().TakeNotices().empty());
}

} // namespace
