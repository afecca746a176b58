/*
 * Turns labels into textured quads and draws them one label at a time. Layout fills quads_ in page
 * order; Draw then uploads the atlas, expands each page's run into vertices_ and draws that run
 * twice, shadow first and text over it. Both vectors are scratch space kept as members so that
 * their storage is reused. Blending, viewport and target are taken as the caller set them.
 */
#include "engine/render/GlTextPainter.h"

#include "engine/render/RenderMath.h"
#include "engine/render/ScreenLabelText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

constexpr Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.75f};

// Positions come in pixels with y down, and clip space has y up, hence the flip. On a 1920x1080
// screen the pixel (960, 270) becomes (0, 0.5).
const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
uniform vec2 uOffset;
out vec2 vUv;
void main() {
    vec2 p = aPixel + uOffset;
    vUv = aUv;
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uGlyphs;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor * texture(uGlyphs, vUv);
}
)";

} // namespace

std::unique_ptr<GlTextPainter> GlTextPainter::Create() {
    auto program = GlProgram::Build("label text", VERTEX_SHADER, FRAGMENT_SHADER);
    return program ? std::unique_ptr<GlTextPainter>(new GlTextPainter(std::move(program))) : nullptr;
}

// The initialisers depend on the order of the members: program_ is filled before its uniforms are
// looked up, and typesetter_ is bound before layout_. The measuring function holds `this`, so the
// painter must stay at one address.
GlTextPainter::GlTextPainter(std::unique_ptr<GlProgram> program)
    : program_(std::move(program)), screenUniform_(program_->Uniform("uScreen")),
      offsetUniform_(program_->Uniform("uOffset")), colorUniform_(program_->Uniform("uColor")),
      typesetter_(Typesetter::Shared()),
      layout_([this](std::string_view text, float size) { return typesetter_.Width(text, size); }) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, pixel)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    program_->Use();
    // Setting a uniform affects the program in use, so this sits between Use and the reset. Unit 0
    // matches the GL_TEXTURE0 that Draw activates.
    glUniform1i(program_->Uniform("uGlyphs"), 0);
    glUseProgram(0);
}

GlTextPainter::~GlTextPainter() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
}

void GlTextPainter::Layout(const ScreenLabel& label) {
    quads_.clear();
    for (const PlacedText& piece : layout_.Lay(ScreenLabelBlock(label, typesetter_)).pieces) {
        typesetter_.Glyphs(piece.text, piece.position, piece.pixelSize, quads_);
    }
    // One draw per atlas page.
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const GlyphQuad& a, const GlyphQuad& b) { return a.page < b.page; });
}

void GlTextPainter::Draw(const std::vector<ScreenLabel>& labels, Vec2 screenSize) {
    if (labels.empty()) {
        return;
    }
    program_->Use();
    glUniform2f(screenUniform_, screenSize.x, screenSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    for (const ScreenLabel& label : labels) {
        Layout(label);
        if (quads_.empty()) {
            continue;
        }
        // Uploading has to follow Layout, which may have brought new glyphs into the atlas, and is
        // repeated per label for the same reason. The labels before this one are already drawn.
        pages_.Upload(typesetter_.Atlas());
        // The shadow grows with the text in whole pixels: a height of 40 gives 3, and a height of
        // 5 rounds to 0 and is raised to 1.
        const float shadowOffset = std::max(1.0f, std::round(label.pixelHeight / 14.0f));
        const Color text = EncodeGamma(label.color);
        // The shadow fades with its label: at a label alpha of 0.5 it is drawn at 0.375.
        const Color shadow = SHADOW_COLOR.WithAlpha(SHADOW_COLOR.a * label.color.a);
        for (size_t i = 0; i < quads_.size();) {
            const uint32_t page = quads_[i].page;
            vertices_.clear();
            for (; i < quads_.size() && quads_[i].page == page; ++i) {
                const GlyphQuad& q = quads_[i];
                const Vertex a{q.min, q.uvMin};
                const Vertex b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}};
                const Vertex c{q.max, q.uvMax};
                const Vertex d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}};
                // Two triangles share the diagonal from a to c, so each glyph takes six vertices.
                vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
            }
            glBindTexture(GL_TEXTURE_2D, pages_.Texture(page));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                         vertices_.data(), GL_STREAM_DRAW);
            // The same vertices serve both passes; only the offset and colour change. The shadow
            // goes first, or it would cover the text.
            for (const auto& [offset, color] : {std::pair{shadowOffset, shadow}, std::pair{0.0f, text}}) {
                glUniform2f(offsetUniform_, offset, offset);
                glUniform4f(colorUniform_, color.r, color.g, color.b, color.a);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

} // namespace engine
