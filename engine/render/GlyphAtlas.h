#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class FontSet;

// Where a drawn glyph sits in the atlas, and where its bitmap goes from the pen on the baseline (pixels,
// left and up).
struct AtlasGlyph {
    uint32_t page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// The glyphs drawn so far, rasterised by FreeType into square pages of coverage bytes, each glyph once per
// face, glyph and size. Pages are added as they fill and never move what they hold, so a place handed out
// stays valid while the frame that asked for it is drawn. Past MAX_PAGES everything starts afresh (logged).
// Needs no GL: painters mirror the pages into textures by their revision.
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr size_t MAX_PAGES = 8;
    // Glyphs are drawn at whole pixel sizes up to this, larger ones scaled up from it.
    static constexpr int MAX_PIXEL_SIZE = 256;

    explicit GlyphAtlas(const FontSet& fonts) : fonts_(fonts) {}

    // The glyph at that em size in pixels; an empty one (width 0) for nothing to draw, such as a space.
    const AtlasGlyph& Glyph(uint32_t face, uint32_t glyph, int pixelSize);

    size_t PageCount() const { return pages_.size(); }
    const std::vector<uint8_t>& PagePixels(size_t page) const { return pages_[page].pixels; }
    // Grows each time the page's pixels change.
    uint64_t PageRevision(size_t page) const { return pages_[page].revision; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        uint64_t revision = 0;
    };

    AtlasGlyph Rasterise(uint32_t face, uint32_t glyph, int pixelSize);
    // A free place of that size, opening shelves and pages as needed.
    bool Place(int width, int height, AtlasGlyph& glyph);
    bool PlaceOnPage(size_t page, int width, int height, AtlasGlyph& glyph);

    const FontSet& fonts_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    uint64_t revisions_ = 0;
};

} // namespace engine
