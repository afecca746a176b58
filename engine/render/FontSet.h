#pragma once

#include "engine/render/FontFace.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where a face of the set is looked for: its known files in order, the Debian package that brings the
// first, and code points a stand-in found elsewhere must have.
struct FontSource {
    std::string scripts;
    std::vector<std::filesystem::path> files;
    std::string package;
    std::u32string samples;
};

// The fonts text is drawn with, in fallback order: a code point is drawn with the first face that has it.
// Each source takes its first known file that opens; failing those, the first font under the search
// folders (in path order) that has all its samples, which is logged; failing that the source is left out
// and its text shows the first face's missing-glyph boxes.
class FontSet {
public:
    // Latin with Cyrillic and Vietnamese, Devanagari, then Chinese and Japanese.
    static std::vector<FontSource> DefaultSources();
    static std::vector<std::filesystem::path> DefaultSearchFolders();
    // Loaded on first use from the default sources, for the life of the process.
    static FontSet& Shared();

    FontSet(const std::vector<FontSource>& sources, const std::vector<std::filesystem::path>& searchFolders);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    size_t Count() const { return faces_.size(); }
    const FontFace& Face(size_t index) const { return *faces_[index]; }
    // The first face that has the code point, or 0 when none does.
    size_t FaceFor(char32_t codePoint) const;

private:
    std::unique_ptr<FontFace> Load(const FontSource& source,
                                   const std::vector<std::filesystem::path>& searchFolders);
    std::unique_ptr<FontFace> Search(const FontSource& source,
                                     const std::vector<std::filesystem::path>& searchFolders);

    FT_Library library_ = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces_;
};

} // namespace engine
