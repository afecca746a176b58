/*
 * Writes tiny pictures as PNG files into a temporary folder and checks either the pixels read back
 * or the failure and its reason.
 */
#include "engine/platform/Screenshot.h"

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

// Tests build unoptimised, where the decoder's SIMD paths do not compile; the plain one reads a screenshot
// back.
#define STBI_NO_SIMD
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    TempFolder folder_{"screenshot"};
    // Bound to the path of folder_, so it must stay declared after it.
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(ScreenshotTest, PngKeepsTheTopRowFirst) {
    Screenshot shot;
    shot.width = 2;
    shot.height = 2;
    // Two rows of RGB triples, top first: red and green, then blue and a dark tone. No two pixels
    // match, so a flipped row order shows up.
    shot.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    const auto file = dir_ / "shot.png";
    std::string error;
    ASSERT_TRUE(shot.WritePng(file, error)) << error;
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 12), shot.rgb);
    stbi_image_free(pixels);
    // Nothing may stay behind under the ".partial" name after a successful write.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png.partial"));
}

TEST_F(ScreenshotTest, UnwritablePlaceOrEmptyPictureFailsWithAReason) {
    Screenshot shot;
    shot.width = 1;
    shot.height = 1;
    shot.rgb = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(shot.WritePng(dir_ / "no-such-folder" / "shot.png", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;

    // Emptied so that the first failure's text cannot pass for the second's.
    error.clear();
    EXPECT_FALSE(Screenshot{}.WritePng(dir_ / "empty.png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.png"));
}

} // namespace
} // namespace engine
