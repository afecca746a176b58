#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace engine {

// One font file, open for both shaping (HarfBuzz, unhinted, so advances scale linearly with the size) and
// drawing glyphs (FreeType). Metrics are in ems of this face.
class FontFace {
public:
    // Nothing, with the reason in error, when the file is missing or is no font FreeType reads.
    static std::unique_ptr<FontFace> Open(FT_Library library, const std::filesystem::path& file,
                                          std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // Its family name, for the log.
    std::string Family() const;
    bool Has(char32_t codePoint) const;

    hb_font_t* Shaping() const { return shaping_; }
    // Sized and loaded by the glyph atlas only; shaping never reads its size.
    FT_Face Raster() const { return face_; }
    float UnitsPerEm() const { return unitsPerEm_; }
    // Above the baseline (positive) and below it (negative), as the font asks lines to be spaced.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float CapHeight() const { return capHeight_; }

private:
    FontFace(std::filesystem::path file, FT_Face face);

    std::filesystem::path file_;
    FT_Face face_;
    hb_font_t* shaping_ = nullptr;
    float unitsPerEm_ = 1.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float capHeight_ = 0.0f;
};

} // namespace engine
