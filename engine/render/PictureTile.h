#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {

// How a picture named in data looks. Pictures are drawn in code, so no image files ship: a tile whose colour
// comes from a hash of the name and whose glyph is the name's first letters ("bike_sport" shows "BS",
// "cash" shows "Ca"). The same name gives the same tile on every run and every machine. A name that is a
// colour,
// "#RRGGBB" in sRGB hex, is a plain swatch of that colour with no glyph (a highlight, a claimed day's tile).
struct PictureTile {
    // What an image sized to its picture's natural size measures, in reference pixels.
    static constexpr Vec2 NATURAL_SIZE{128.0f, 128.0f};

    // Linear, like every engine colour.
    Color color;
    // Black or white, whichever reads better on the tile.
    Color glyphColor;
    // One or two characters; "?" for a name without letters or digits; empty for a swatch.
    std::string glyph;

    static PictureTile ForName(std::string_view name);
};

} // namespace engine
