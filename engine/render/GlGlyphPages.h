#pragma once

#include "engine/render/GlApi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GlyphAtlas;

// The pages of a glyph atlas as textures of the current GL context, white with the glyphs' coverage as
// alpha, for any painter that blends a texture times a colour (Dear ImGui's back end among them).
class GlGlyphPages {
public:
    GlGlyphPages() = default;
    // With the context still current.
    ~GlGlyphPages();
    GlGlyphPages(const GlGlyphPages&) = delete;
    GlGlyphPages& operator=(const GlGlyphPages&) = delete;

    // The texture of a page, made when first asked for; its pixels arrive with the next Upload.
    GLuint Texture(size_t page);
    // Brings every page that changed since its last upload to the GPU; call it before drawing.
    void Upload(const GlyphAtlas& atlas);

private:
    std::vector<GLuint> textures_;
    std::vector<uint64_t> revisions_;
};

} // namespace engine
