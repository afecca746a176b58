#include "engine/core/Log.h"
#include "tests/engine/save/SaveProbes.h"
#include "tests/engine/save/SaveTestWorld.h"
#include "tests/support/FileMutator.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using saveprobes::Keeper;

using DamagedSaveTest = SaveTestWorld;

// Thousands of damaged copies of a real save: each one either loads or is kept aside, and the scene always
// comes up.
TEST_F(DamagedSaveTest, NoDamagedSaveCrashesTheLoad) {
    constexpr int CASES = 3000;
    // In memory: a damaged save sets its store aside thousands of times, and the file's part is tested
    // elsewhere.
    GetWorld().System<Preferences>().Use(PreferenceStore::InMemory());
    Start();
    Get<Keeper>("Manager").price = 42;
    Get<Keeper>("Manager").target = Templates().Instantiate("Stand");
    ASSERT_TRUE(Saves().Save());
    const std::string good = ReadSaveText();

    FileMutator mutator(20261225);
    int loaded = 0;
    int keptAside = 0;
    for (int i = 0; i < CASES; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        WriteSaveText(mutator.Mutate(good));
        {
            LogCapture quiet;
            Reload();
        }
        ASSERT_EQ(CountNamed("Manager"), 1);
        if (HasSave()) {
            ++loaded;
        } else {
            ++keptAside;
        }
    }
    // Both ways out are taken: the damage is neither always fatal nor always harmless.
    EXPECT_GT(loaded, CASES / 10);
    EXPECT_GT(keptAside, CASES / 4);
    RecordProperty("loaded", loaded);
    RecordProperty("keptAside", keptAside);
}

} // namespace
} // namespace engine
