/*
 * Opens a font file with FreeType and puts a HarfBuzz font on top of the same face. Open rejects
 * unusable faces before the private constructor runs, because the constructor divides by the units
 * per em. Both libraries hold a counted reference to the face, which the destructor gives back.
 */
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace engine {

namespace {

// A capital's height in font units: the OS/2 table's when it gives one, else the top of 'H'.
float CapHeightUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The table has a capital height only from version 2 on.
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) {
        return os2->sCapHeight;
    }
    const FT_UInt h = FT_Get_Char_Index(face, 'H');
    // Unscaled loading gives font units and needs no size set on the face; glyph 0 is the missing
    // glyph, so its height would mean nothing.
    if (h != 0 && FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE) == 0) {
        return static_cast<float>(face->glyph->metrics.horiBearingY);
    }
    return face->ascender * 0.7f;
}

} // namespace

std::unique_ptr<FontFace> FontFace::Open(FT_Library library, const std::filesystem::path& file,
                                         std::string& error) {
    FT_Face face = nullptr;
    if (const FT_Error e = FT_New_Face(library, file.c_str(), 0, &face); e != 0) {
        error = file.string() + ": not a font FreeType can read (error " + std::to_string(e) + ")";
        return nullptr;
    }
    // No FontFace owns the face yet, so it must be closed by hand here.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        error = file.string() + ": not a scalable font";
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(file, face));
}

// Takes over the face. The units per em are declared before the metrics and so are set before
// these divide by them: an ascender of 1536 in 2048 units becomes 0.75.
FontFace::FontFace(std::filesystem::path file, FT_Face face)
    : file_(std::move(file)), face_(face), unitsPerEm_(face->units_per_EM),
      ascender_(face->ascender / unitsPerEm_), descender_(face->descender / unitsPerEm_),
      capHeight_(CapHeightUnits(face) / unitsPerEm_) {
    // The OpenType functions, not FreeType's: their advances are the design's, unhinted, so one shaping
    // serves every size.
    hb_face_t* shapingFace = hb_ft_face_create_referenced(face_);
    shaping_ = hb_font_create(shapingFace);
    // The font keeps its own reference to the HarfBuzz face, so only ours is dropped.
    hb_face_destroy(shapingFace);
    hb_ot_font_set_funcs(shaping_);
    // With the scale at the units per em, advances come out in font units.
    hb_font_set_scale(shaping_, face->units_per_EM, face->units_per_EM);
}

FontFace::~FontFace() {
    hb_font_destroy(shaping_);
    FT_Done_Face(face_);
}

std::string FontFace::Family() const {
    return face_->family_name ? face_->family_name : file_.filename().string();
}

bool FontFace::Has(char32_t codePoint) const {
    return FT_Get_Char_Index(face_, codePoint) != 0;
}

} // namespace engine
