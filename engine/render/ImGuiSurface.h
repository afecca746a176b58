#pragma once

#include "engine/render/GlGlyphPages.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Typesetter.h"
#include "engine/render/WidgetSurface.h"

#include <memory>
#include <vector>

struct ImDrawList;
struct ImGuiContext;

namespace engine {

// Puts widgets on the screen with Dear ImGui's draw lists and its OpenGL 3 back end, over whatever the
// frame holds already. ImGui is only the brush: it is fed no input and runs no widgets of its own, so every
// click stays with the Ui system. Text is set by the shared Typesetter (any UTF-8, in the fonts of its
// scripts) and drawn as quads from its glyph atlas, measured and placed by the same shaping.
class ImGuiSurface final : public WidgetSurface {
public:
    // With the GL context current. Nothing (logged) when the back end cannot set itself up.
    static std::unique_ptr<ImGuiSurface> Create();
    // With the GL context still current.
    ~ImGuiSurface() override;
    ImGuiSurface(const ImGuiSurface&) = delete;
    ImGuiSurface& operator=(const ImGuiSurface&) = delete;

    // Starts a frame of widgets for a drawable of that size in pixels.
    void BeginFrame(Vec2 screenSize, double seconds);
    // Draws what the frame collected into the bound framebuffer.
    void EndFrame();

    void FillRect(const UiRect& rect, const Color& color, float rounding) override;
    void FillFan(std::span<const Vec2> points, const Color& color) override;
    void StrokeLine(std::span<const Vec2> points, const Color& color, float thickness) override;
    void DrawText(const TextBlock& text) override;
    void DrawPicture(const UiRect& rect, const UiRect& uv, const Color& tint) override;
    void PushClip(const UiRect& rect) override;
    void PopClip() override;

private:
    explicit ImGuiSurface(ImGuiContext* context);
    // The glyphs in quads_, moved by shift, in one colour.
    void AddGlyphs(Vec2 shift, unsigned color);

    ImGuiContext* context_;
    ImDrawList* list_ = nullptr;
    Typesetter& typesetter_;
    TextLayout layout_;
    GlGlyphPages pages_;
    std::vector<GlyphQuad> quads_;
    // The picture atlas on the GPU, made on first use; 0 until then.
    unsigned pictureTexture_ = 0;
};

} // namespace engine
