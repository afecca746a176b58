/*
 * Builds the fallback list of faces and finds the one that has a code point. The constructor
 * starts FreeType and passes each source to Load, which tries the known files and then has Search
 * go through the font folders. A source without a font is logged and skipped, so an index counts
 * loaded faces, not sources. The faces live inside the FreeType library, which therefore has to
 * outlast them.
 */
#include "engine/render/FontSet.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <system_error>

namespace engine {

namespace {

bool IsFontFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Lower case lets "FONT.TTF" count too; the unsigned char matters because tolower is undefined
    // for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// With no samples every face passes.
bool HasAll(const FontFace& face, const std::u32string& samples) {
    return std::all_of(samples.begin(), samples.end(), [&](char32_t c) { return face.Has(c); });
}

} // namespace

std::vector<FontSource> FontSet::DefaultSources() {
    return {
        {"Latin, Cyrillic and Vietnamese",
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
         "fonts-dejavu-core",
         U"Aa\u0416\u1EC7"},
        {"Devanagari",
         {"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
          "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"},
         "fonts-lohit-deva",
         U"\u0939\u093F"},
        {"Chinese and Japanese",
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
         "fonts-wqy-microhei",
         U"\u8BED\u3042\u30A2"},
    };
}

std::vector<std::filesystem::path> FontSet::DefaultSearchFolders() {
    std::vector<std::filesystem::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    // Without HOME only the system folders are searched.
    if (const char* home = std::getenv("HOME")) {
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    return folders;
}

FontSet& FontSet::Shared() {
    static FontSet shared(DefaultSources(), DefaultSearchFolders());
    return shared;
}

FontSet::FontSet(const std::vector<FontSource>& sources,
                 const std::vector<std::filesystem::path>& searchFolders) {
    if (const FT_Error e = FT_Init_FreeType(&library_); e != 0) {
        Log().error("FreeType did not start (error {}): no text is drawn", e);
        // A null library tells the destructor that there is nothing to shut down.
        library_ = nullptr;
        return;
    }
    for (const FontSource& source : sources) {
        if (auto face = Load(source, searchFolders)) {
            faces_.push_back(std::move(face));
        }
    }
    if (faces_.empty()) {
        Log().error("no font found for any script: no text is drawn (install {})",
                    sources.empty() ? std::string("fonts-dejavu-core") : sources.front().package);
    }
}

FontSet::~FontSet() {
    // Members are destroyed only after this body, and closing the library frees its faces, so they
    // have to go first or each would be closed twice.
    faces_.clear();
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

std::unique_ptr<FontFace> FontSet::Load(const FontSource& source,
                                        const std::vector<std::filesystem::path>& searchFolders) {
    for (const auto& file : source.files) {
        std::string error;
        // The reason for a failure is dropped, as the next file may do. A known file that opens is
        // taken without a check of its samples.
        if (auto face = FontFace::Open(library_, file, error)) {
            Log().info("text in {}: {} ({})", source.scripts, face->Family(), file.string());
            return face;
        }
    }
    if (auto face = Search(source, searchFolders)) {
        Log().warn("text in {}: the usual font is missing (package {}); using {} ({}) instead",
                   source.scripts, source.package, face->Family(), face->File().string());
        return face;
    }
    Log().warn("text in {}: no font on this machine has it (install package {}); it shows as boxes",
               source.scripts, source.package);
    return nullptr;
}

std::unique_ptr<FontFace> FontSet::Search(const FontSource& source,
                                          const std::vector<std::filesystem::path>& searchFolders) {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : searchFolders) {
        // Errors land in ec instead of being thrown: a folder that doesn't exist is passed over,
        // and a failed step ends the walk of that folder only.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 folder, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && IsFontFile(it->path())) {
                files.push_back(it->path());
            }
        }
    }
    // Directories are listed in no fixed order; sorting makes the same fonts give the same choice
    // on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        auto face = FontFace::Open(library_, file, error);
        // A face that lacks a sample is closed at the end of its turn, so at most one candidate is
        // open at a time.
        if (face && HasAll(*face, source.samples)) {
            return face;
        }
    }
    return nullptr;
}

size_t FontSet::FaceFor(char32_t codePoint) const {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->Has(codePoint)) {
            return i;
        }
    }
    // The same answer as for a character the first face has; when Count() is 0 it is no valid
    // index for Face().
    return 0;
}

} // namespace engine
