/*
 * Checks the way from font files to glyph quads: which face a script takes, how text is shaped and
 * measured, and how glyphs are kept in the atlas. The TypesetterTest cases share one set of real
 * fonts, but each has its own Typesetter, so glyphs drawn in one test are not in the next one's
 * atlas. The FontSetTest cases build their own font sets to see what happens when one font or all
 * of them are missing.
 */
#include "engine/render/Typesetter.h"

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

namespace engine {
namespace {

// The roles of the default fonts, in fallback order.
constexpr uint32_t LATIN = 0;
// With all three fonts open, a face's number is also its place in DefaultSources; the tests at the
// end replace entry 1 to take this script's font away.
constexpr uint32_t DEVANAGARI = 1;
constexpr uint32_t CJK = 2;

// The machine's fonts, as ./dev installs them; shared by the tests since opening them is the slow part.
class TypesetterTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The pointer is static because each test gets a
    // new fixture object.
    static void SetUpTestSuite() {
        fonts_ = new FontSet(FontSet::DefaultSources(), FontSet::DefaultSearchFolders());
    }
    static void TearDownTestSuite() {
        // By now the last fixture is gone, so no typesetter_ is left that was made from these
        // fonts.
        delete fonts_;
        fonts_ = nullptr;
    }
    // A failed ASSERT in SetUp keeps the test body from running, so no test asks for a face that
    // was not opened.
    void SetUp() override { ASSERT_EQ(fonts_->Count(), 3u) << "a font of ./dev's packages is missing"; }

    static FontSet* fonts_;
    // Made with each fixture, which GoogleTest does after SetUpTestSuite; before that fonts_ would
    // still be null.
    Typesetter typesetter_{*fonts_};
};

FontSet* TypesetterTest::fonts_ = nullptr;

// Neighbouring glyphs of one face give one entry, so Latin, Latin, CJK becomes {LATIN, CJK}. A
// face that comes back after another is listed again, and text without glyphs gives an empty list.
std::vector<uint32_t> FacesOf(const ShapedText& shaped) {
    std::vector<uint32_t> faces;
    for (const ShapedGlyph& g : shaped.glyphs) {
        if (faces.empty() || faces.back() != g.face) {
            faces.push_back(g.face);
        }
    }
    return faces;
}

TEST_F(TypesetterTest, EachScriptIsDrawnWithTheFaceThatHasItAndNoGlyphIsMissing) {
    struct Case {
        const char* text;
        std::vector<uint32_t> faces;
    };
    // In the last case the digits stay in the Devanagari face along with the word before them,
    // though the Latin face comes first in the fallback order.
    const Case cases[] = {
        {"Play the game", {LATIN}},
        {"Играть", {LATIN}},
        {"Tiếng Việt", {LATIN}},
        {"Oyunu oyna ğşıİ", {LATIN}},
        {"¡Jugar ahora!", {LATIN}},
        {"खेल खेलें", {DEVANAGARI}},
        {"开始游戏", {CJK}},
        {"ゲームをプレイ", {CJK}},
        {"日本語", {CJK}},
        // Mixed text changes face where the script does; the space stays with the text before it.
        {"Cash 现金", {LATIN, CJK}},
        {"सिक्के 100", {DEVANAGARI}},
    };
    for (const Case& c : cases) {
        const ShapedText& shaped = typesetter_.Shaper().Shape(c.text);
        EXPECT_EQ(FacesOf(shaped), c.faces) << c.text;
        for (const ShapedGlyph& g : shaped.glyphs) {
            // Glyph 0 is the one a font shows for characters it does not have.
            EXPECT_NE(g.glyph, 0u) << c.text << " has a missing glyph";
        }
        EXPECT_GT(shaped.advance, 0.0f) << c.text;
    }
}

TEST_F(TypesetterTest, DevanagariIsShapedVowelSignBeforeItsConsonantAndConjunctsJoined) {
    // हिन्दी: ha, sign i, na, virama, da, sign ii. The sign i is written first though typed after ha, and
    // na with virama joins da.
    const std::string hindi = "हिन्दी";
    const ShapedText shaped = typesetter_.Shaper().Shape(hindi);
    // The word has six code points, so fewer glyphs means that some were joined.
    EXPECT_LT(shaped.glyphs.size(), 6u);
    const FontFace& face = fonts_->Face(DEVANAGARI);
    // Glyph numbers differ from font to font, so they are looked up by code point: 093F is the
    // sign i and 0939 is ha.
    const uint32_t signI = FT_Get_Char_Index(face.Raster(), 0x093F);
    const uint32_t ha = FT_Get_Char_Index(face.Raster(), 0x0939);
    ASSERT_GE(shaped.glyphs.size(), 2u);
    EXPECT_EQ(shaped.glyphs[0].glyph, signI);
    EXPECT_EQ(shaped.glyphs[1].glyph, ha);
    EXPECT_LT(shaped.glyphs[0].x, shaped.glyphs[1].x);
}

TEST_F(TypesetterTest, VietnameseMarksTypedApartStackOnTheirLetter) {
    // ệ as one code point, and as e with dot below and circumflex: the marks take no room of their own.
    const float composed = typesetter_.Width("Vi\u1EC7t", 40.0f);
    // Held by value, since Width is called on the same typesetter before these glyphs are read.
    const ShapedText decomposed = typesetter_.Shaper().Shape("Vie\u0323\u0302t");
    // The two spellings may differ by half a pixel at size 40.
    EXPECT_NEAR(typesetter_.Width("Vie\u0323\u0302t", 40.0f), composed, 0.5f);
    for (const ShapedGlyph& g : decomposed.glyphs) {
        EXPECT_NE(g.glyph, 0u);
    }
}

TEST_F(TypesetterTest, CodePointsNoFontHasShowTheFirstFacesMissingGlyph) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"private use", "a\uE000b"},
        {"unassigned plane", "a\U0010FFFDb"},
        {"hieroglyph", "a\U00013000b"},
    };
    for (const Case& c : cases) {
        const ShapedText& shaped = typesetter_.Shaper().Shape(c.text);
        ASSERT_EQ(shaped.glyphs.size(), 3u) << c.name;
        // When no face has the character, the first one supplies the box.
        EXPECT_EQ(shaped.glyphs[1].face, LATIN) << c.name;
        EXPECT_EQ(shaped.glyphs[1].glyph, 0u) << c.name;
        // The box takes room, so the text after it does not run into it.
        EXPECT_GT(shaped.glyphs[2].x, shaped.glyphs[1].x) << c.name;
    }
    // Broken UTF-8 is the replacement character, which the Latin face has.
    const ShapedText& broken = typesetter_.Shaper().Shape("a\xff\xc3");
    // 0xFF cannot occur in UTF-8 and 0xC3 starts a pair that is cut off. Each gives one
    // replacement character after the "a", which makes three glyphs.
    ASSERT_EQ(broken.glyphs.size(), 3u);
    EXPECT_EQ(broken.glyphs[1].glyph, FT_Get_Char_Index(fonts_->Face(LATIN).Raster(), 0xFFFD));
}

TEST_F(TypesetterTest, WidthsScaleWithTheSizeAndDrawingAdvancesByTheMeasuredWidth) {
    for (const char* text : {"Coins", "Монеты", "सिक्के", "金币", "コイン"}) {
        const float small = typesetter_.Width(text, 20.0f);
        EXPECT_GT(small, 0.0f) << text;
        // Width must be strictly proportional to size: three times the size gives three times the
        // width, with no rounding at small sizes.
        EXPECT_NEAR(typesetter_.Width(text, 60.0f), small * 3.0f, 1e-3f) << text;
        std::vector<GlyphQuad> quads;
        // Glyphs returns how far it advanced. If that differed from Width, text would drift from
        // where the layout put it.
        EXPECT_FLOAT_EQ(typesetter_.Glyphs(text, {0.0f, 0.0f}, 60.0f, quads), small * 3.0f) << text;
        EXPECT_FALSE(quads.empty()) << text;
    }
}

TEST_F(TypesetterTest, LaidOutTextIsDrawnCentredInItsBox) {
    // Drawn with other widths than measured, the ink would lean to one side of the box.
    const TextLayout layout(
        [this](std::string_view text, float size) { return typesetter_.Width(text, size); });
    const UiRect box{{100.0f, 50.0f}, {900.0f, 120.0f}};
    for (const char* text : {"Daily reward", "Ежедневная награда", "दैनिक इनाम", "每日奖励",
                             "デイリーボーナス", "Phần thưởng hàng ngày"}) {
        const float size = 48.0f;
        std::vector<GlyphQuad> quads;
        // The pieces belong to a temporary result, which the loop's own reference keeps alive
        // until it ends.
        for (const PlacedText& piece : layout.Lay({box, {{text, Color::White(), size, false}}}).pieces) {
            typesetter_.Glyphs(piece.text, piece.position, piece.pixelSize, quads);
        }
        ASSERT_FALSE(quads.empty()) << text;
        // Each side starts at the opposite edge of the box, so the first quad moves it.
        float left = box.Max().x;
        float right = box.min.x;
        float top = box.Max().y;
        float bottom = box.min.y;
        for (const GlyphQuad& q : quads) {
            left = std::min(left, q.min.x);
            right = std::max(right, q.max.x);
            top = std::min(top, q.min.y);
            bottom = std::max(bottom, q.max.y);
        }
        // Ink does not fill its advance exactly, so the gaps left and right may differ by a
        // quarter of the size, 12 pixels here.
        EXPECT_NEAR(left - box.min.x, box.Max().x - right, size * 0.25f) << text;
        // The ink stays on its line, around the box's middle.
        EXPECT_GT(top, box.min.y + box.size.y * 0.5f - size) << text;
        // The box's middle is at 50 + 60 = 110, so with a size of 48 the ink must lie between 62
        // and 158.
        EXPECT_LT(bottom, box.min.y + box.size.y * 0.5f + size) << text;
    }
}

TEST_F(TypesetterTest, GlyphsAreRasterisedOnceAndFullPagesAddPagesWithoutMovingOthers) {
    std::vector<GlyphQuad> quads;
    typesetter_.Glyphs("A", {0.0f, 0.0f}, 300.0f, quads);
    const GlyphAtlas& atlas = typesetter_.Atlas();
    ASSERT_EQ(atlas.PageCount(), 1u);
    // A change in this number would show that the page was written to again.
    const uint64_t revision = atlas.PageRevision(0);
    typesetter_.Glyphs("A", {10.0f, 10.0f}, 300.0f, quads);
    EXPECT_EQ(atlas.PageRevision(0), revision) << "a glyph drawn again is not rasterised again";
    // A copy, because the page is compared with it after many more glyphs have been added.
    const std::vector<uint8_t> firstPage = atlas.PagePixels(0);
    // Makes sure the glyph left ink, as comparing two blank pages would prove nothing.
    EXPECT_TRUE(std::any_of(firstPage.begin(), firstPage.end(), [](uint8_t c) { return c > 128; }));

    // Large ideographs fill a page in a few dozen.
    std::string many;
    // Each code point is written as three UTF-8 bytes of 4, 6 and 6 bits; 4E00 becomes E4 B8 80.
    for (char32_t c = 0x4E00; c < 0x4E00 + 80; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    quads.clear();
    typesetter_.Glyphs(many, {0.0f, 0.0f}, 300.0f, quads);
    EXPECT_GT(atlas.PageCount(), 1u);
    // Drawing the letter once more tells where it now lies in the atlas.
    const GlyphQuad a = [&] {
        std::vector<GlyphQuad> again;
        typesetter_.Glyphs("A", {0.0f, 0.0f}, 300.0f, again);
        return again.at(0);
    }();
    EXPECT_EQ(a.page, 0u);
    // What page 0 held before is where it was.
    const std::vector<uint8_t>& now = atlas.PagePixels(0);
    // Texture coordinates run from 0 to 1, so the page size turns them back into pixels.
    const int x0 = static_cast<int>(a.uvMin.x * GlyphAtlas::PAGE_SIZE);
    const int y0 = static_cast<int>(a.uvMin.y * GlyphAtlas::PAGE_SIZE);
    // Only the letter's own rectangle is compared, since later glyphs may have filled other parts
    // of page 0.
    for (int y = y0; y < static_cast<int>(a.uvMax.y * GlyphAtlas::PAGE_SIZE); ++y) {
        for (int x = x0; x < static_cast<int>(a.uvMax.x * GlyphAtlas::PAGE_SIZE); ++x) {
            const size_t i = static_cast<size_t>(y) * GlyphAtlas::PAGE_SIZE + x;
            ASSERT_EQ(now[i], firstPage[i]);
        }
    }
}

TEST(FontSetTest, AMissingFontIsLoggedAndItsScriptFallsBackToBoxes) {
    std::vector<FontSource> sources = FontSet::DefaultSources();
    sources[1].files = {"/nonexistent/Devanagari.ttf"};
    LogCapture log;
    // With no folders to search, no other font can stand in for the missing one.
    const FontSet fonts(sources, {});
    EXPECT_EQ(fonts.Count(), 2u);
    EXPECT_TRUE(log.Contains("Devanagari")) << "the log says which script lost its font";
    EXPECT_TRUE(log.Contains("fonts-lohit-deva")) << "and which package brings it";
    TextShaper shaper(fonts);
    const ShapedText& hindi = shaper.Shape("नया");
    ASSERT_FALSE(hindi.glyphs.empty());
    // The Devanagari text is not dropped but drawn as missing glyphs.
    EXPECT_EQ(hindi.glyphs[0].glyph, 0u);
    EXPECT_NE(shaper.Shape("New").glyphs[0].glyph, 0u) << "other scripts read on";
}

TEST(FontSetTest, AMissingFontIsReplacedByAnotherThatHasTheScript) {
    std::vector<FontSource> sources = FontSet::DefaultSources();
    sources[1].files = {"/nonexistent/Devanagari.ttf"};
    LogCapture log;
    // The same missing file, but now with folders to search, so a third font is found.
    const FontSet fonts(sources, FontSet::DefaultSearchFolders());
    ASSERT_EQ(fonts.Count(), 3u);
    // The replacement takes the same place in the order, and 0928 is the Devanagari letter na.
    EXPECT_TRUE(fonts.Face(1).Has(0x0928));
    EXPECT_TRUE(log.Contains("instead"));
}

TEST(FontSetTest, WithNoFontAtAllNothingIsMeasuredOrDrawnAndNothingBreaks) {
    const FontSet fonts({}, {});
    Typesetter typesetter(fonts);
    EXPECT_EQ(typesetter.Width("Play", 30.0f), 0.0f);
    std::vector<GlyphQuad> quads;
    typesetter.Glyphs("Play", {0.0f, 0.0f}, 30.0f, quads);
    EXPECT_TRUE(quads.empty());
    // The baseline stays positive even without a font to take it from.
    EXPECT_GT(typesetter.Baseline(30.0f), 0.0f);
}

} // namespace
} // namespace engine
