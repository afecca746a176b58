/*
 * Checks the letter tiles that stand in for pictures. ForName turns a name into a tile colour, a
 * short glyph and a glyph colour. The tests hold it to stable colours, to different colours for
 * the sample names, to enough contrast between glyph and tile, and to the rules for picking
 * letters. A name of the form "#RRGGBB" takes another path and gives a plain swatch without a
 * glyph.
 */
#include "engine/render/PictureTile.h"

#include "engine/render/RenderMath.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace engine {
namespace {

// Catalogue-like names: icons of bikes, stands, guards and packs.
const char* const NAMES[] = {"bike_sport",  "bike_chopper",  "bike_scooter",  "bike_enduro",
                             "stand_basic", "stand_premium", "guard_day",     "guard_night",
                             "pack_small",  "pack_large",    "cash",          "gems",
                             "visitor",     "thief",         "BalloonArcher", "icons/bubble"};

// Brightness as seen: the linear colour is gamma encoded first, since these weights are meant for
// encoded channels. They add up to 1, so white gives 1 and black 0.
float Luma(const Color& linear) {
    const Color c = EncodeGamma(linear);
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

TEST(PictureTileTest, TheSameNameAlwaysGivesTheSameTile) {
    for (const char* name : NAMES) {
        const PictureTile a = PictureTile::ForName(name);
        const PictureTile b = PictureTile::ForName(std::string(name));
        EXPECT_EQ(a.color, b.color) << name;
        EXPECT_EQ(a.glyph, b.glyph) << name;
    }
    // Pinned, so a change of hash (std::hash differs between libraries) shows as a change of look: FNV-1a
    // of "cash" is 0x962530d2, a hue of 10 degrees.
    const Color cash = PictureTile::ForName("cash").color;
    // 0x962530d2 is 2519019730, which leaves 10 when divided by 360. The values below are that hue
    // in linear light.
    EXPECT_NEAR(cash.r, 0.3676f, 1e-3f);
    EXPECT_NEAR(cash.g, 0.1535f, 1e-3f);
    EXPECT_NEAR(cash.b, 0.1107f, 1e-3f);
}

TEST(PictureTileTest, NamesTellTheirTilesApart) {
    std::set<std::tuple<float, float, float>> colors;
    for (const char* name : NAMES) {
        const Color c = PictureTile::ForName(name).color;
        colors.insert({c.r, c.g, c.b});
        EXPECT_EQ(c.a, 1.0f) << name;
    }
    // The set drops exact duplicates, so two names sharing a colour make it smaller than the list.
    // A name added to NAMES can fail here by chance.
    EXPECT_EQ(colors.size(), std::size(NAMES));
    EXPECT_NE(PictureTile::ForName("guard_day").color, PictureTile::ForName("guard_dax").color)
        << "one letter apart";
}

TEST(PictureTileTest, TheGlyphReadsOnItsTile) {
    for (const char* name : NAMES) {
        const PictureTile tile = PictureTile::ForName(name);
        EXPECT_GT(std::abs(Luma(tile.glyphColor) - Luma(tile.color)), 0.3f) << name;
    }
}

TEST(PictureTileTest, TheGlyphIsTheNamesFirstLetters) {
    const struct {
        const char* name;
        const char* glyph;
    } cases[] = {
        {"bike_sport", "BS"},    {"cash", "Ca"},       {"GuardIcon", "GI"}, {"pack 3 large", "P3"},
        {"icons/stand-x", "SX"}, {"x", "X"},           {"__", "?"},         {"", "?"},
        {"caf\xc3\xa9", "Ca"},   {"HTTPServer", "Ht"}, {"a/", "?"},
    };
    // Two words give their initials and a single word its first two letters. Words part at
    // separators and where a small letter meets a capital, so "GuardIcon" gives GI but
    // "HTTPServer" stays one word, Ht. Text up to the last slash is ignored, which leaves "a/"
    // with nothing and so "?".
    for (const auto& c : cases) {
        EXPECT_EQ(PictureTile::ForName(c.name).glyph, c.glyph) << c.name;
    }
}

TEST(PictureTileTest, AColourNameIsAPlainSwatchOfThatColour) {
    const PictureTile amber = PictureTile::ForName("#FFBF00");
    EXPECT_EQ(amber.glyph, "");
    EXPECT_NEAR(amber.color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(amber.color.g, 0.5210f, 1e-3f) << "sRGB 0xBF in linear light";
    EXPECT_NEAR(amber.color.b, 0.0f, 1e-4f);
    EXPECT_EQ(amber.color.a, 1.0f);
    // Anything that is not exactly a colour stays an ordinary tile.
    for (const char* name : {"#FFBF0", "#FFBF000", "#GGBF00", "FFBF00", "#ffbf0g"}) {
        // A glyph is what separates an ordinary tile from a swatch. The names fail by length, by a
        // letter that is no hex digit, or by the missing '#'.
        EXPECT_FALSE(PictureTile::ForName(name).glyph.empty()) << name;
    }
    EXPECT_EQ(PictureTile::ForName("#ffbf00").color, amber.color) << "either case";
}

} // namespace
} // namespace engine
