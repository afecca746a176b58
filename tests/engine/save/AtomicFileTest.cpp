#include "engine/save/AtomicFile.h"

#include "engine/core/Log.h"
#include "tests/engine/save/SaveProbes.h"
#include "tests/engine/save/SaveTestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

using saveprobes::Keeper;

using AtomicSaveTest = SaveTestWorld;

TEST_F(AtomicSaveTest, ASaveLeavesNoTemporaryFileBehind) {
    Start();
    ASSERT_TRUE(Saves().Save());
    Get<Keeper>("Manager").price = 43;
    ASSERT_TRUE(Saves().Save());
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "save.json.tmp"));
    EXPECT_EQ(ReadSave()["components"][0]["fields"]["price"], 43);
}

TEST_F(AtomicSaveTest, AnOldSaveSurvivesAFailedWrite) {
    Start();
    Get<Keeper>("Manager").price = 42;
    ASSERT_TRUE(Saves().Save());
    const std::string old = ReadSaveText();
    // A folder where the temporary file must go: opening it for writing fails.
    std::filesystem::create_directory(DataFolder() / "save.json.tmp");

    Get<Keeper>("Manager").price = 77;
    LogCapture log;
    EXPECT_FALSE(Saves().Save());
    EXPECT_EQ(ReadSaveText(), old);
    EXPECT_TRUE(log.Contains(SaveFile().string() + ": not saved (cannot open"));
    EXPECT_TRUE(log.Contains("the previous save stays"));

    std::filesystem::remove(DataFolder() / "save.json.tmp");
    Reload();
    EXPECT_EQ(Get<Keeper>("Manager").price, 42);
}

TEST_F(AtomicSaveTest, TheDataFolderIsMadeWhenMissing) {
    Start();
    ASSERT_FALSE(std::filesystem::exists(DataFolder()));
    EXPECT_TRUE(Saves().Save());
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("showroom-atomic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "f.txt";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "a much longer first text", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file, "short", error)) << error;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "short");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine
