#include "engine/render/GlTextPainter.h"

#include "engine/render/FontText.h"
#include "engine/render/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <stb/stb_easy_font.h>

namespace engine {

namespace {

// Height of a capital letter in the font's own units; a label's pixel height is scaled to it.
constexpr float CAP_HEIGHT_UNITS = 7.0f;
// stb_easy_font writes quads of four vertices: x, y, z floats and four colour bytes each.
constexpr size_t FONT_VERTEX_BYTES = 16;
constexpr size_t FONT_QUAD_BYTES = 4 * FONT_VERTEX_BYTES;
// More than the densest glyph needs; the font truncates rather than overruns a short buffer.
constexpr size_t FONT_BYTES_PER_CHARACTER = 16 * FONT_QUAD_BYTES;
constexpr Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.75f};

const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
uniform vec2 uScreen;
uniform vec2 uOffset;
void main() {
    vec2 p = aPixel + uOffset;
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

} // namespace

std::unique_ptr<GlTextPainter> GlTextPainter::Create() {
    auto program = GlProgram::Build("label text", VERTEX_SHADER, FRAGMENT_SHADER);
    return program ? std::unique_ptr<GlTextPainter>(new GlTextPainter(std::move(program))) : nullptr;
}

GlTextPainter::GlTextPainter(std::unique_ptr<GlProgram> program)
    : program_(std::move(program)), screenUniform_(program_->Uniform("uScreen")),
      offsetUniform_(program_->Uniform("uOffset")), colorUniform_(program_->Uniform("uColor")) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindVertexArray(0);
}

GlTextPainter::~GlTextPainter() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
}

void GlTextPainter::Layout(const ScreenLabel& label) {
    text_ = ToFontText(label.text);
    quads_.resize(std::max<size_t>(text_.size(), 1) * FONT_BYTES_PER_CHARACTER);
    const int quadCount = stb_easy_font_print(0.0f, 0.0f, text_.data(), nullptr, quads_.data(),
                                              static_cast<int>(quads_.size()));
    const float scale = label.pixelHeight / CAP_HEIGHT_UNITS;
    const Vec2 extent{static_cast<float>(stb_easy_font_width(text_.data())),
                      static_cast<float>(stb_easy_font_height(text_.data()))};
    const Vec2 origin = label.position - extent * scale * 0.5f;
    triangles_.clear();
    for (int q = 0; q < quadCount; ++q) {
        Vec2 corner[4];
        for (size_t v = 0; v < 4; ++v) {
            float xy[2];
            std::copy_n(quads_.data() + static_cast<size_t>(q) * FONT_QUAD_BYTES + v * FONT_VERTEX_BYTES,
                        sizeof(xy), reinterpret_cast<char*>(xy));
            corner[v] = origin + Vec2(xy[0], xy[1]) * scale;
        }
        triangles_.insert(triangles_.end(),
                          {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
    }
}

void GlTextPainter::Draw(const std::vector<ScreenLabel>& labels, Vec2 screenSize) {
    if (labels.empty()) {
        return;
    }
    program_->Use();
    glUniform2f(screenUniform_, screenSize.x, screenSize.y);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    for (const ScreenLabel& label : labels) {
        Layout(label);
        if (triangles_.empty()) {
            continue;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles_.size() * sizeof(Vec2)),
                     triangles_.data(), GL_STREAM_DRAW);
        const float shadowOffset = std::max(1.0f, std::round(label.pixelHeight / 14.0f));
        const Color text = EncodeGamma(label.color);
        const Color shadow = SHADOW_COLOR.WithAlpha(SHADOW_COLOR.a * label.color.a);
        for (const auto& [offset, color] : {std::pair{shadowOffset, shadow}, std::pair{0.0f, text}}) {
            glUniform2f(offsetUniform_, offset, offset);
            glUniform4f(colorUniform_, color.r, color.g, color.b, color.a);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles_.size()));
        }
    }
    glBindVertexArray(0);
}

} // namespace engine
