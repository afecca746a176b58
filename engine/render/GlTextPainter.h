#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/GlGlyphPages.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Typesetter.h"

#include <memory>
#include <vector>

namespace engine {

// Draws screen labels with the shared Typesetter's glyphs, each line centred on the label's point, with a
// dark drop shadow so it reads on light and dark ground alike. A label's pixel height is the height of its
// capitals.
class GlTextPainter {
public:
    // Nothing (logged) when its shader cannot be built.
    static std::unique_ptr<GlTextPainter> Create();
    ~GlTextPainter();
    GlTextPainter(const GlTextPainter&) = delete;
    GlTextPainter& operator=(const GlTextPainter&) = delete;

    void Draw(const std::vector<ScreenLabel>& labels, Vec2 screenSize);

private:
    struct Vertex {
        Vec2 pixel;
        Vec2 uv;
    };

    explicit GlTextPainter(std::unique_ptr<GlProgram> program);
    // The label's glyphs in quads_.
    void Layout(const ScreenLabel& label);

    std::unique_ptr<GlProgram> program_;
    GLint screenUniform_ = -1;
    GLint offsetUniform_ = -1;
    GLint colorUniform_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    Typesetter& typesetter_;
    TextLayout layout_;
    GlGlyphPages pages_;
    std::vector<GlyphQuad> quads_;
    std::vector<Vertex> vertices_;
};

} // namespace engine
