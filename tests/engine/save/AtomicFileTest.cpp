/*
 * Checks that WriteFileAtomically leaves nothing of a file's old content, by writing twice to one
 * path in a folder of its own and reading the bytes back.
 */
#include "engine/save/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

TEST(AtomicFile, ReplacesTheWholeFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("showroom-atomic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "f.txt";
    std::string error;
    // The longer text goes first, so that any tail surviving the second write would show.
    ASSERT_TRUE(WriteFileAtomically(file, "a much longer first text", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file, "short", error)) << error;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "short");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine
