/*
 * Mirrors a glyph atlas in GL textures, one a page, and sends a page again only when its revision
 * differs from the one last sent. Textures and revisions grow together, so a page number indexes
 * both.
 */
#include "engine/render/GlGlyphPages.h"

#include "engine/render/GlyphAtlas.h"

namespace engine {

GlGlyphPages::~GlGlyphPages() {
    if (!textures_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    }
}

GLuint GlGlyphPages::Texture(size_t page) {
    // Fills any gap as well: asking for page 2 first makes pages 0, 1 and 2.
    while (textures_.size() <= page) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL's default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // One byte of coverage a texel, read as white whose alpha is the coverage.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::PAGE_SIZE, GlyphAtlas::PAGE_SIZE, 0, GL_RED,
                     GL_UNSIGNED_BYTE, nullptr);
        textures_.push_back(texture);
        // A page still at revision 0 counts as up to date and isn't sent.
        revisions_.push_back(0);
    }
    return textures_[page];
}

void GlGlyphPages::Upload(const GlyphAtlas& atlas) {
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    // Rows are packed one byte a texel; a wider alignment could make GL expect padding at their
    // ends. The caller's setting is put back afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t page = 0; page < atlas.PageCount(); ++page) {
        // This comes before the revision is read, since it may add the page's entry.
        const GLuint texture = Texture(page);
        if (revisions_[page] == atlas.PageRevision(page)) {
            continue;
        }
        // Texture() binds only a page it has just made.
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::PAGE_SIZE, GlyphAtlas::PAGE_SIZE, GL_RED,
                        GL_UNSIGNED_BYTE, atlas.PagePixels(page).data());
        revisions_[page] = atlas.PageRevision(page);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
}

} // namespace engine
