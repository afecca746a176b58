/*
 * Converts line sizes in pixels to ems and turns shaped text into textured quads. Width, Baseline,
 * SizeForCapHeight and Glyphs all divide or multiply by EmPerLine, so measuring and drawing share
 * one ratio. Glyphs takes em positions from the shaper, gets a bitmap for each from the atlas and
 * scales it to the exact size.
 */
#include "engine/render/Typesetter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Used when no face is there to ask, so sizes stay sane while nothing is drawn.
constexpr float DEFAULT_LINE_EMS = 1.2f;
constexpr float DEFAULT_CAP_EMS = 0.7f;

} // namespace

Typesetter& Typesetter::Shared() {
    static Typesetter shared(FontSet::Shared());
    return shared;
}

Typesetter::Typesetter(const FontSet& fonts) : fonts_(fonts), shaper_(fonts), atlas_(fonts) {}

float Typesetter::EmPerLine() const {
    if (fonts_.Count() == 0) {
        return DEFAULT_LINE_EMS;
    }
    const FontFace& face = fonts_.Face(0);
    const float line = face.Ascender() - face.Descender();
    // A face with no usable height falls back too, which keeps the callers' divisions away from
    // zero.
    return line > 0.0f ? line : DEFAULT_LINE_EMS;
}

float Typesetter::Width(std::string_view text, float pixelSize) {
    return shaper_.Shape(text).advance * pixelSize / EmPerLine();
}

float Typesetter::Baseline(float pixelSize) const {
    const float ascender = fonts_.Count() ? fonts_.Face(0).Ascender() : DEFAULT_LINE_EMS * 0.8f;
    return ascender * pixelSize / EmPerLine();
}

// With a line of 1.2 ems and capitals of 0.7, a cap height of 14 gives 14 * 1.2 / 0.7 = 24 pixels.
float Typesetter::SizeForCapHeight(float capHeight) const {
    const float cap =
        fonts_.Count() && fonts_.Face(0).CapHeight() > 0.0f ? fonts_.Face(0).CapHeight() : DEFAULT_CAP_EMS;
    return capHeight * EmPerLine() / cap;
}

float Typesetter::Glyphs(std::string_view text, Vec2 topLeft, float pixelSize, std::vector<GlyphQuad>& out) {
    // The reference lasts only until the next Shape call, so the loop below must not shape other
    // text.
    const ShapedText& shaped = shaper_.Shape(text);
    const float em = pixelSize / EmPerLine();
    // Glyphs are rasterised at the nearest whole size and scaled the rest of the way.
    const int rasterSize = std::clamp(static_cast<int>(std::lround(em)), 1, GlyphAtlas::MAX_PIXEL_SIZE);
    // An em of 20.4 pixels is rasterised at 20 and drawn at scale 1.02; beyond MAX_PIXEL_SIZE the
    // scale makes up the whole difference.
    const float scale = em / static_cast<float>(rasterSize);
    const Vec2 origin{topLeft.x, topLeft.y + Baseline(pixelSize)};
    const float texel = 1.0f / GlyphAtlas::PAGE_SIZE;
    for (const ShapedGlyph& g : shaped.glyphs) {
        const AtlasGlyph& a = atlas_.Glyph(g.face, g.glyph, rasterSize);
        // A glyph without pixels needs no quad; the positions after it already include its
        // advance.
        if (a.width == 0) {
            continue;
        }
        // Whole pixels keep the glyph as crisp as it was rasterised.
        const Vec2 pen = origin + Vec2(g.x, -g.y) * em;
        const Vec2 min{std::round(pen.x + a.left * scale), std::round(pen.y - a.top * scale)};
        GlyphQuad& quad = out.emplace_back();
        quad.page = a.page;
        quad.min = min;
        quad.max = min + Vec2(a.width, a.height) * scale;
        quad.uvMin = Vec2(a.x, a.y) * texel;
        quad.uvMax = Vec2(a.x + a.width, a.y + a.height) * texel;
    }
    return shaped.advance * em;
}

} // namespace engine
