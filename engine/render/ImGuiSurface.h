#pragma once

#include "engine/render/TextLayout.h"
#include "engine/render/WidgetSurface.h"

#include <memory>

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

// Puts widgets on the screen with Dear ImGui's draw lists and its OpenGL 3 back end, over whatever the
// frame holds already. ImGui is only the brush: it is fed no input and runs no widgets of its own, so every
// click stays with the Ui system. Text is ImGui's built-in font, so nothing is loaded from disk.
class ImGuiSurface final : public WidgetSurface {
public:
    // Height the built-in font is rasterised at, twice its design size so that large labels stay crisp.
    static constexpr float FONT_ATLAS_PIXELS = 26.0f;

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
    void PushClip(const UiRect& rect) override;
    void PopClip() override;

private:
    explicit ImGuiSurface(ImGuiContext* context);

    ImGuiContext* context_;
    ImFont* font_ = nullptr;
    ImDrawList* list_ = nullptr;
    TextLayout layout_;
};

} // namespace engine
