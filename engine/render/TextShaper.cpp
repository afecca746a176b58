/*
 * Turns text into placed glyphs with HarfBuzz and caches the result by text. The text is first
 * split into runs that one face can draw and that hold at most one real script, then each run is
 * shaped and set after the one before. Both steps refill the same buffer, so the split must be
 * finished, with its runs copied out, before shaping starts. Positions are in shares of the type
 * size, so one cached result serves every size.
 */
#include "engine/render/TextShaper.h"

#include "engine/render/FontSet.h"

#include <algorithm>
#include <hb.h>

namespace engine {

namespace {

// Spaces, digits and most punctuation fall here: they have no script of their own to split a run
// by.
bool IsWeak(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

} // namespace

TextShaper::TextShaper(const FontSet& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() {
    hb_buffer_destroy(buffer_);
}

const ShapedText& TextShaper::Shape(std::string_view utf8) {
    if (utf8.empty() || fonts_.Count() == 0) {
        return empty_;
    }
    if (const auto found = cache_.find(utf8); found != cache_.end()) {
        return found->second;
    }
    // The whole cache goes at once, and with it the results handed out by reference earlier, so
    // don't hold one across another call.
    if (cache_.size() >= MAX_CACHED) {
        cache_.clear();
    }
    // The key is the text as given, before control characters are replaced, so the next lookup
    // finds it.
    auto& shaped = cache_[std::string(utf8)];
    // Control characters (a tab) would show as missing glyphs; they are gaps.
    std::string text(utf8);
    // Where char is signed, the bytes of multi-byte characters are negative; the c >= 0 test
    // leaves them whole.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c >= 0 && c < 0x20; }, ' ');
    ShapeInto(text, shaped);
    return shaped;
}

std::vector<TextShaper::Run> TextShaper::Itemize(std::string_view utf8) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    unsigned count = 0;
    // Before shaping, each entry holds a code point, and its cluster is the byte where that
    // character starts.
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<Run> runs;
    hb_script_t runScript = HB_SCRIPT_INVALID;
    for (unsigned i = 0; i < count; ++i) {
        const char32_t codePoint = infos[i].codepoint;
        const unsigned start = infos[i].cluster;
        // A character ends where the next one starts, and the last at the end of the text: in "aé"
        // the ranges are 0 to 1 and 1 to 3.
        const unsigned end = i + 1 < count ? infos[i + 1].cluster : static_cast<unsigned>(utf8.size());
        const hb_script_t script = hb_unicode_script(unicode, codePoint);
        bool stays = false;
        if (!runs.empty()) {
            const FontFace& face = fonts_.Face(runs.back().face);
            if (script == HB_SCRIPT_INHERITED) {
                // A mark or joiner belongs to the letter before it, whatever its face makes of it.
                stays = true;
            } else if (IsWeak(script)) {
                // A space or digit stays as long as the run's face has it, even if another face
                // would be the first choice, so it does not split a word run needlessly.
                stays = face.Has(codePoint);
            } else {
                // A run that has held only weak characters has no script yet and takes that of the
                // first real letter, provided the face matches too.
                stays = (runScript == HB_SCRIPT_INVALID || runScript == script) &&
                        fonts_.FaceFor(codePoint) == runs.back().face;
            }
        }
        if (stays) {
            runs.back().length = end - runs.back().offset;
        } else {
            runs.push_back({static_cast<uint32_t>(fonts_.FaceFor(codePoint)), start, end - start});
            runScript = HB_SCRIPT_INVALID;
        }
        // Weak characters leave the run's script alone, so letters on both sides of a space are
        // still compared with each other.
        if (!IsWeak(script)) {
            runScript = script;
        }
    }
    return runs;
}

void TextShaper::ShapeInto(std::string_view utf8, ShapedText& out) {
    float pen = 0.0f;
    for (const Run& run : Itemize(utf8)) {
        const FontFace& face = fonts_.Face(run.face);
        hb_buffer_clear_contents(buffer_);
        // The whole text goes in as context, so a run is shaped as it sits among its neighbours.
        hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), run.offset,
                           static_cast<int>(run.length));
        // Script and direction are guessed from the run's own characters, which works because a
        // run never mixes two real scripts.
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(face.Shaping(), buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        // Faces may divide the em differently; this brings them to one measure. With 2048 units,
        // an advance of 1024 becomes 0.5.
        const float perUnit = 1.0f / face.UnitsPerEm();
        for (unsigned i = 0; i < count; ++i) {
            // After hb_shape the codepoint field holds a glyph index of this face, so the face is
            // stored beside it.
            out.glyphs.push_back({run.face, infos[i].codepoint, pen + positions[i].x_offset * perUnit,
                                  positions[i].y_offset * perUnit});
            // The pen carries on from run to run; offsets shift a single glyph and do not move it.
            pen += positions[i].x_advance * perUnit;
        }
    }
    out.advance = pen;
}

} // namespace engine
