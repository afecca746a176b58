#pragma once

#include "engine/core/Math.h"
#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextShaper.h"

#include <string_view>
#include <vector>

namespace engine {

// A glyph's rectangle on the screen (pixels, y down) and in its atlas page (texture coordinates 0 to 1).
struct GlyphQuad {
    uint32_t page = 0;
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
};

// Measures and places text for every painter, so what the layout measures is what is drawn. A text's size
// is the height of its line in pixels: the first face's ascender to descender, with the baseline at its
// ascender; every face is drawn at the same em. Widths come from the shaped text alone, so they need no GL
// and hold for headless runs too.
class Typesetter {
public:
    // On the shared fonts, for the life of the process.
    static Typesetter& Shared();

    explicit Typesetter(const FontSet& fonts);

    // The advance of one line of text at that size.
    float Width(std::string_view text, float pixelSize);
    // From the top of a line of that size down to its baseline.
    float Baseline(float pixelSize) const;
    // The size whose capitals stand that many pixels tall.
    float SizeForCapHeight(float capHeight) const;
    // Appends the glyphs of one line of text whose top left corner is at topLeft; returns its advance,
    // which is Width(text, pixelSize).
    float Glyphs(std::string_view text, Vec2 topLeft, float pixelSize, std::vector<GlyphQuad>& out);

    const FontSet& Fonts() const { return fonts_; }
    TextShaper& Shaper() { return shaper_; }
    const GlyphAtlas& Atlas() const { return atlas_; }

private:
    float EmPerLine() const;

    const FontSet& fonts_;
    TextShaper shaper_;
    GlyphAtlas atlas_;
};

} // namespace engine
