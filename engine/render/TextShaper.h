#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct hb_buffer_t hb_buffer_t;

namespace engine {

class FontSet;

// A glyph of shaped text: which face, which glyph of it, and where its origin stands from the start of the
// text on the baseline, in ems (y up).
struct ShapedGlyph {
    uint32_t face = 0;
    uint32_t glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    // Where the next text would start, in ems.
    float advance = 0.0f;
};

// Turns UTF-8 into positioned glyphs. The text is cut into runs of one face and one script (spaces, digits,
// punctuation and combining marks stay with the run around them when its face has them), and each run is
// shaped by HarfBuzz with the text around it as context, so Devanagari vowel signs and conjuncts, Vietnamese
// stacked marks and CJK come out as the fonts mean them. A code point no face has becomes the first face's
// missing glyph; broken UTF-8 becomes U+FFFD. Shaping is done in ems, once per string whatever the size it is
// drawn at, and kept: a frame that shows the same labels again shapes nothing.
class TextShaper {
public:
    // Strings kept before the cache starts afresh (counters change every frame; labels repeat).
    static constexpr size_t MAX_CACHED = 4096;

    explicit TextShaper(const FontSet& fonts);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Valid until the next call.
    const ShapedText& Shape(std::string_view utf8);

private:
    struct Run {
        uint32_t face = 0;
        unsigned offset = 0;
        unsigned length = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void ShapeInto(std::string_view utf8, ShapedText& out);
    std::vector<Run> Itemize(std::string_view utf8);

    const FontSet& fonts_;
    hb_buffer_t* buffer_;
    std::unordered_map<std::string, ShapedText, Hash, std::equal_to<>> cache_;
    ShapedText empty_;
};

} // namespace engine
