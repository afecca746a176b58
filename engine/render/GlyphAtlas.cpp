/*
 * Packs rasterised glyphs into pages by shelves, rows of a fixed height that fill from left to
 * right. Glyph answers from its map, and on a miss Rasterise has FreeType draw the bitmap, Place
 * finds room and the pixels are copied in. Every change to a page takes a new number from the
 * shared counter revisions_.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine {

namespace {

// Empty pixels round every glyph, so filtering never blends in a neighbour.
constexpr int PADDING = 1;
// A glyph may go on a shelf up to this much taller than itself.
constexpr float SHELF_SLACK = 1.25f;

// The face sits from bit 48 up, the size in bits 32 to 47 and the glyph below: face 1, size 16,
// glyph 5 gives 0x0001001000000005.
uint64_t Key(uint32_t face, uint32_t glyph, int pixelSize) {
    return uint64_t{face} << 48 | uint64_t(static_cast<uint32_t>(pixelSize) & 0xffffu) << 32 | glyph;
}

} // namespace

// Sizes are clamped before the key is made, so 300 and 256 share one entry. Empty results are
// stored too, so a glyph that failed is not tried again until the atlas restarts. The returned
// reference holds until Place clears the map.
const AtlasGlyph& GlyphAtlas::Glyph(uint32_t face, uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const uint64_t key = Key(face, glyph, pixelSize);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    return glyphs_.emplace(key, Rasterise(face, glyph, pixelSize)).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(uint32_t face, uint32_t glyph, int pixelSize) {
    AtlasGlyph placed;
    if (face >= fonts_.Count()) {
        return placed;
    }
    FT_Face ft = fonts_.Face(face).Raster();
    // Light hinting only lines stems up vertically; advances stay the shaper's.
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) {
        return placed;
    }
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // The copy below reads one byte per pixel, so other bitmap formats are turned away here.
    if (width == 0 || height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return placed;
    }
    if (!Place(width + PADDING * 2, height + PADDING * 2, placed)) {
        return placed;
    }
    placed.x += PADDING;
    placed.y += PADDING;
    placed.width = width;
    placed.height = height;
    placed.left = ft->glyph->bitmap_left;
    placed.top = ft->glyph->bitmap_top;
    // Place may grow or clear pages_, so a reference to the page can be taken only after it.
    Page& page = pages_[placed.page];
    for (int row = 0; row < height; ++row) {
        // Rows lie pitch bytes apart, which can be more than the width.
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(source, width,
                    page.pixels.begin() + static_cast<ptrdiff_t>(placed.y + row) * PAGE_SIZE + placed.x);
    }
    // The counter carries on through a restart, so a new page under an old index still shows a
    // different revision.
    page.revision = ++revisions_;
    return placed;
}

bool GlyphAtlas::Place(int width, int height, AtlasGlyph& glyph) {
    if (width > PAGE_SIZE || height > PAGE_SIZE) {
        return false;
    }
    for (size_t page = 0; page < pages_.size(); ++page) {
        if (PlaceOnPage(page, width, height, glyph)) {
            return true;
        }
    }
    if (pages_.size() == MAX_PAGES) {
        Log().info("the glyph atlas is full ({} pages); it starts afresh", MAX_PAGES);
        // Both go together, since the stored glyphs point into the dropped pages.
        pages_.clear();
        glyphs_.clear();
    }
    pages_.push_back(
        {std::vector<uint8_t>(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0), {}, 0, ++revisions_});
    // This cannot fail: the page is empty and the size was checked against PAGE_SIZE above.
    return PlaceOnPage(pages_.size() - 1, width, height, glyph);
}

bool GlyphAtlas::PlaceOnPage(size_t index, int width, int height, AtlasGlyph& glyph) {
    Page& page = pages_[index];
    Shelf* shelf = nullptr;
    for (Shelf& s : page.shelves) {
        // A padded height of 20 takes shelves from 20 to 27 high; taller ones would waste too much
        // room.
        if (s.height >= height && s.height <= height * SHELF_SLACK + 2 && s.x + width <= PAGE_SIZE) {
            shelf = &s;
            break;
        }
    }
    if (!shelf) {
        // Shelves are a little taller than the glyph that opens them, so its neighbours of about its size
        // fit.
        const int shelfHeight = std::min((height + 3) / 4 * 4, PAGE_SIZE);
        if (page.nextShelfY + shelfHeight > PAGE_SIZE) {
            return false;
        }
        shelf = &page.shelves.emplace_back(Shelf{page.nextShelfY, shelfHeight, 0});
        page.nextShelfY += shelfHeight;
    }
    glyph.page = static_cast<uint32_t>(index);
    glyph.x = shelf->x;
    glyph.y = shelf->y;
    shelf->x += width;
    return true;
}

} // namespace engine
