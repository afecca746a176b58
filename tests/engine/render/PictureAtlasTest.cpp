/*
 * Checks the picture atlas at two levels. Small indexes written in place, with blank images, show
 * how FromData turns pixel places into texture coordinates and what it does with bad input. The
 * shared atlas is then held against a fixed list of names and against the names found by scanning
 * the JSON assets, so renaming a picture on one side alone fails here.
 */
#include "engine/render/PictureAtlas.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace {

using engine::PictureAtlas;

std::vector<uint8_t> Image(int width, int height) {
    // Four bytes a pixel. The cast comes first so that the product is computed in size_t and not
    // in int.
    return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255);
}

TEST(PictureAtlasTest, PicturesAreFoundInTextureCoordinatesAndBadPlacesAreLeftOut) {
    // Must exist before FromData runs, as the messages checked at the end come from that call.
    engine::LogCapture log;
    const PictureAtlas atlas = PictureAtlas::FromData(
        R"({"cell": 64, "pictures": {"cash": [64, 0, 64, 64], "gold": [0, 64, 64, 64], "off": [96, 96, 64, 64],
            "bad": [1, 2], "none": [0, 0, 0, 0]}})",
        Image(128, 128), 128, 128);
    const auto cash = atlas.Find("cash");
    ASSERT_TRUE(cash);
    // Pixel 64 of 128 is 0.5, so the place [64, 0, 64, 64] becomes corner (0.5, 0) and size (0.5,
    // 0.5).
    EXPECT_EQ(cash->min, engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(cash->size, engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(atlas.Find("gold"));
    // One bad entry does not spoil the rest: 'off' ends at 96 + 64 = 160, past 128, 'bad' has two
    // numbers instead of four, 'none' has no size, and 'moon' is not in the index.
    for (const char* left : {"off", "bad", "none", "moon"}) {
        EXPECT_FALSE(atlas.Find(left)) << left;
    }
    EXPECT_TRUE(log.Contains("'off' lies outside the 128x128 image"));
    EXPECT_TRUE(log.Contains("'bad' has no place"));
}

TEST(PictureAtlasTest, ABrokenIndexOrAnImageOfTheWrongSizeGivesAnEmptyAtlas) {
    engine::LogCapture log;
    const std::string good = R"({"pictures": {"cash": [0, 0, 8, 8]}})";
    EXPECT_TRUE(PictureAtlas::FromData("{not json", Image(8, 8), 8, 8).Empty());
    EXPECT_TRUE(PictureAtlas::FromData(R"({"pictures": 3})", Image(8, 8), 8, 8).Empty());
    // 8 x 4 pixels are 128 bytes, where the stated 8 x 8 needs 256.
    EXPECT_TRUE(PictureAtlas::FromData(good, Image(8, 4), 8, 8).Empty());
    EXPECT_FALSE(PictureAtlas::FromData(good, Image(8, 8), 8, 8).Empty());
}

TEST(PictureAtlasTest, TheShippedAtlasHasTheInterfacesPictures) {
    const PictureAtlas& atlas = PictureAtlas::Shared();
    ASSERT_FALSE(atlas.Empty());
    for (const char* name :
         {"cash", "gold", "moon", "stand_basic", "stand_turntable", "stand_podium", "guard_1", "pebble_125",
          "harrier_1000", "scuffed_600", "wardrobe/locked", "gold_pack_1", "gold_pack_6"}) {
        EXPECT_TRUE(atlas.Find(name)) << name;
    }
}

// A picture missing from the atlas is drawn as a letter tile; none of the shipped scenes, templates or
// settings names one (colour swatches, "#RRGGBB", are meant as plain colour).
TEST(PictureAtlasTest, EveryPictureTheShippedFilesNameIsDrawnFromTheAtlas) {
    const PictureAtlas& atlas = PictureAtlas::Shared();
    // Group 2 is the picture's name. Its first character may be neither a quote nor '#', which
    // skips empty names and colour swatches. The raw string needs its own delimiter because the
    // pattern itself contains )".
    const std::regex named(R"re("(picture|carIcon|\w*[sS]prite)"\s*:\s*"([^"#][^"]*)")re");
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SHOWROOM_ASSETS_DIR)) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "pictures") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop.
        const std::string content = text.str();
        for (std::sregex_iterator it(content.begin(), content.end(), named), end; it != end; ++it) {
            ++seen;
            EXPECT_TRUE(atlas.Find((*it)[2].str())) << (*it)[2] << " in " << entry.path().filename();
        }
    }
    // Without this the test would also pass if the pattern or the folder matched nothing.
    EXPECT_GT(seen, 20) << "the scan found the pictures";
}

} // namespace
