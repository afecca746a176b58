#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderFrame.h"

#include <memory>
#include <vector>

namespace engine {

// Draws screen labels with the small stroke font of stb_easy_font (no texture, every glyph a handful of
// quads), each centred on its point with a dark drop shadow so it reads on light and dark ground alike.
class GlTextPainter {
public:
    // Nothing (logged) when its shader cannot be built.
    static std::unique_ptr<GlTextPainter> Create();
    ~GlTextPainter();
    GlTextPainter(const GlTextPainter&) = delete;
    GlTextPainter& operator=(const GlTextPainter&) = delete;

    void Draw(const std::vector<ScreenLabel>& labels, Vec2 screenSize);

private:
    explicit GlTextPainter(std::unique_ptr<GlProgram> program);
    // The label's glyphs as triangles in screen pixels, in triangles_.
    void Layout(const ScreenLabel& label);

    std::unique_ptr<GlProgram> program_;
    GLint screenUniform_ = -1;
    GLint offsetUniform_ = -1;
    GLint colorUniform_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::string text_;
    std::vector<char> quads_;
    std::vector<Vec2> triangles_;
};

} // namespace engine
