// Labels in every language the game speaks, drawn in a real GL context without a display (SDL's offscreen
// driver over Mesa) and read back: the pixels must be the glyphs the typesetter placed.
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTextPainter.h"
#include "engine/render/ImGuiSurface.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Typesetter.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct Sample {
    const char* language;
    const char* text;
};

// Each with what its script asks of shaping: Devanagari signs before their consonant and conjuncts,
// Vietnamese stacked marks, Turkish dotted and dotless i, ideographs and kana.
constexpr Sample SAMPLES[] = {
    {"English", "Daily reward: Play"},        {"Chinese", "每日奖励 开始游戏"},
    {"Hindi", "दैनिक इनाम हिन्दी खेलें"},          {"Indonesian", "Hadiah harian: Main"},
    {"Japanese", "デイリー報酬 ゲーム開始"},  {"Russian", "Ежедневная награда"},
    {"Spanish", "Recompensa diaria ¡Jugar!"}, {"Turkish", "Günlük ödül İşığı"},
    {"Veitnamese", "Phần thưởng hằng ngày"},
};
constexpr float TEXT_SIZE = 44.0f;
constexpr float ROW_HEIGHT = 76.0f;

// Rows stack downwards from y = 20, as position and size. The ninth sample, row 8, spans y 628 to
// 704, and each row spans x 40 to 1240. The comparison below indexes the picture by these numbers
// without a bounds check, so another sample needs a frame tall enough for it.
UiRect RowRect(size_t row) {
    return {{40.0f, 20.0f + ROW_HEIGHT * static_cast<float>(row)}, {1200.0f, ROW_HEIGHT}};
}

// Both the drawing and the expected picture are built from this one block, so they cannot differ
// in text, size or place.
TextBlock Block(size_t row) {
    return {RowRect(row), {{SAMPLES[row].text, Color::White(), TEXT_SIZE, false}}};
}

class TextScreenshotTest : public ::testing::Test {
protected:
    // SDL reads the hint when its video system starts, so it has to be set before a test opens its
    // window.
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }

    TempFolder folder_{"text-screenshot"};
};

TEST_F(TextScreenshotTest, EveryLanguageShowsTheGlyphsItWasShapedInto) {
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    const Vec2 size = window->DrawableSize();
    // Declared outside the scope below: the surface is gone by the time the pixels are examined,
    // but the picture read back from it stays.
    Screenshot shot;
    {
        auto surface = ImGuiSurface::Create();
        ASSERT_TRUE(surface);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        surface->BeginFrame(size, 1.0 / 60.0);
        for (size_t row = 0; row < std::size(SAMPLES); ++row) {
            surface->DrawText(Block(row));
        }
        surface->EndFrame();
        shot = Screenshot::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    ASSERT_TRUE(shot.WritePng(folder_ / "languages.png", error)) << error;

    // Where the typesetter says each glyph's coverage goes, painted on the CPU the way the GPU should have.
    Typesetter& typesetter = Typesetter::Shared();
    // The layout has no font of its own; it measures through the typesetter, so line placement and
    // glyph placement rest on the same widths.
    const TextLayout layout([&](std::string_view text, float px) { return typesetter.Width(text, px); });
    const int width = shot.width;
    std::vector<float> expected(static_cast<size_t>(width) * shot.height, 0.0f);
    for (size_t row = 0; row < std::size(SAMPLES); ++row) {
        // Glyph 0 is a font's "missing" box. It has to be ruled out here, because the picture
        // comparison would pass if both sides drew the same box.
        for (const ShapedGlyph& g : typesetter.Shaper().Shape(SAMPLES[row].text).glyphs) {
            ASSERT_NE(g.glyph, 0u) << SAMPLES[row].language << " shows a missing glyph";
        }
        std::vector<GlyphQuad> quads;
        // Glyphs is handed the same vector for each piece of the row, so quads gathers the glyphs
        // of the whole block.
        for (const PlacedText& piece : layout.Lay(Block(row)).pieces) {
            typesetter.Glyphs(piece.text, piece.position, piece.pixelSize, quads);
        }
        for (const GlyphQuad& q : quads) {
            const std::vector<uint8_t>& page = typesetter.Atlas().PagePixels(q.page);
            for (int y = static_cast<int>(q.min.y); y < static_cast<int>(q.max.y); ++y) {
                for (int x = static_cast<int>(q.min.x); x < static_cast<int>(q.max.x); ++x) {
                    // Samples at the pixel's centre, hence the half. In a quad 10 pixels wide that
                    // starts at x = 100, pixel 103 lies (103.5 - 100) / 10 = 0.35 of the way from
                    // uvMin to uvMax.
                    const float u =
                        q.uvMin.x + (x + 0.5f - q.min.x) / (q.max.x - q.min.x) * (q.uvMax.x - q.uvMin.x);
                    const float v =
                        q.uvMin.y + (y + 0.5f - q.min.y) / (q.max.y - q.min.y) * (q.uvMax.y - q.uvMin.y);
                    // Page rows are stored one after another with one coverage byte per texel, so
                    // the index is row * PAGE_SIZE + column. Rounding down picks the texel that
                    // holds the sample point, without filtering.
                    const auto texel =
                        static_cast<size_t>(std::floor(v * GlyphAtlas::PAGE_SIZE)) * GlyphAtlas::PAGE_SIZE +
                        static_cast<size_t>(std::floor(u * GlyphAtlas::PAGE_SIZE));
                    float& e = expected[static_cast<size_t>(y) * width + x];
                    // Neighbouring quads may overlap, so coverage adds up and stops at full white.
                    e = std::min(1.0f, e + page[texel] / 255.0f);
                }
            }
        }
    }

    for (size_t row = 0; row < std::size(SAMPLES); ++row) {
        // How well the picture follows the expected coverage, row by row: near 1 when the right glyphs are
        // drawn in the right places, near 0 for blank, boxes or misplaced ones.
        const UiRect r = RowRect(row);
        // Running sums for a correlation between expected (E) and observed (O) brightness,
        // gathered in one pass over the row.
        double sumE = 0, sumO = 0, sumEE = 0, sumOO = 0, sumEO = 0, n = 0, inked = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.Max().y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.Max().x); ++x) {
                const double e = expected[static_cast<size_t>(y) * width + x];
                // White on black has equal channels, so red alone, the first of three bytes per
                // pixel, stands for brightness.
                const double o = shot.rgb[(static_cast<size_t>(y) * width + x) * 3] / 255.0;
                sumE += e;
                sumO += o;
                sumEE += e * e;
                sumOO += o * o;
                sumEO += e * o;
                n += 1;
                inked += o > 0.5 ? 1 : 0;
            }
        }
        // Mean of the products minus product of the means; divided by the spread below, it gives
        // Pearson's correlation. Being independent of overall brightness and contrast, it forgives
        // a uniformly dimmer picture but not a displaced one.
        const double covariance = sumEO / n - sumE / n * sumO / n;
        const double spread =
            std::sqrt((sumEE / n - sumE / n * sumE / n) * (sumOO / n - sumO / n * sumO / n));
        // A row holds 1200 * 76 = 91200 pixels, so more than 912 of them must be brighter than
        // half.
        EXPECT_GT(inked, n * 0.01) << SAMPLES[row].language << " is blank";
        // A flat picture has no spread, and dividing by it would give no number; it counts as 0
        // and fails.
        EXPECT_GT(spread > 0 ? covariance / spread : 0.0, 0.9) << SAMPLES[row].language;
    }
}

TEST_F(TextScreenshotTest, AWorldLabelOfTwoLinesInTwoScriptsIsCentredOnItsPoint) {
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    const Vec2 size = window->DrawableSize();
    const Vec2 point{500.0f, 300.0f};
    const float capHeight = 28.0f;
    Screenshot shot;
    {
        auto painter = GlTextPainter::Create();
        ASSERT_TRUE(painter);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // This test sets up blending itself before handing over to the painter, so that glyph
        // coverage in alpha mixes with the black background.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        painter->Draw({{"मूल्य\nЦена ¥ 12,500", point, Color::White(), capHeight, 1.0f}}, size);
        shot = Screenshot::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    // The white text (its dark shadow does not count) spans both lines around the point.
    int left = shot.width, right = -1, top = shot.height, bottom = -1;
    // Finds the bounding box of the bright pixels. The edges start inside out, with left at the
    // width and right at -1, so the first bright pixel sets all four.
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Fatal, since a box that is still inside out would make the centre and size checks below
    // meaningless.
    ASSERT_GE(right, left) << "nothing was drawn";
    EXPECT_NEAR((left + right) * 0.5f, point.x, 4.0f);
    // Looser than across: the two scripts rise and descend differently, so the inked box need not
    // centre exactly. With a cap height of 28 the middle may be 14 pixels off.
    EXPECT_NEAR((top + bottom) * 0.5f, point.y, capHeight * 0.5f);
    // One line of capitals would be about 28 pixels high; the box has to exceed 70.
    EXPECT_GT(bottom - top, capHeight * 2.5f) << "two lines, not one";
    EXPECT_GT(right - left, capHeight * 5.0f);
}

} // namespace
} // namespace engine
