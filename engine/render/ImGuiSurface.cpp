/*
 * Paints widgets through a Dear ImGui context of its own, using ImGui's draw list but none of its
 * windows or text. BeginFrame opens the frame and sets list_, the fill, stroke, text and picture
 * calls append to that list, and EndFrame sends it to OpenGL and clears the pointer. Drawing and
 * clipping calls are therefore valid only between the two. Text is laid out and turned into glyph
 * quads by the shared Typesetter, and its atlas pages are bound as textures on the list.
 */
#include "engine/render/ImGuiSurface.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/RenderMath.h"

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <cmath>
#include <cstdint>
#include <imgui.h>
#include <vector>

namespace engine {

namespace {

constexpr const char* GLSL_VERSION = "#version 330 core";
// Bold type is the same glyphs drawn again this share of the size to the right.
constexpr float BOLD_OFFSET = 0.05f;
constexpr float CARET_WIDTH = 0.08f;

ImVec2 ToIm(Vec2 v) {
    return {v.x, v.y};
}

// Our colours are linear; the window shows what it is given, so they are encoded on the way.
ImU32 ToIm(const Color& linear) {
    const Color c = EncodeGamma(linear);
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)});
}

} // namespace

// The back end sets itself up in the current context, so the new one is made current first. On
// failure it is destroyed and the previous context is put back; on success the new one stays
// current.
std::unique_ptr<ImGuiSurface> ImGuiSurface::Create() {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of ImGui's own is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // ImGui will not run without a font of its own, though none of our text uses it.
    io.Fonts->AddFontDefault();
    if (!ImGui_ImplOpenGL3_Init(GLSL_VERSION)) {
        Log().error(
            "the widget painter could not set up Dear ImGui's OpenGL back end; widgets are not drawn");
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
        return nullptr;
    }
    return std::unique_ptr<ImGuiSurface>(new ImGuiSurface(context));
}

ImGuiSurface::ImGuiSurface(ImGuiContext* context)
    : context_(context), typesetter_(Typesetter::Shared()),
      layout_([this](std::string_view text, float size) { return typesetter_.Width(text, size); }) {}

ImGuiSurface::~ImGuiSurface() {
    // The picture texture may never have been made; GL ignores the name 0.
    glDeleteTextures(1, &pictureTexture_);
    // The back end keeps its state in the current ImGui context, so ours must be current for the
    // shutdown, which has to come before the context is destroyed.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void ImGuiSurface::BeginFrame(Vec2 screenSize, double seconds) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ToIm(screenSize);
    // One ImGui unit is one pixel of the target, so callers' coordinates go through unscaled.
    io.DisplayFramebufferScale = {1.0f, 1.0f};
    // ImGui refuses a frame without time passing.
    io.DeltaTime = std::max(static_cast<float>(seconds), 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // The background list takes shapes without a window being open. ImGui owns it, and the pointer
    // is good for this frame.
    list_ = ImGui::GetBackgroundDrawList();
}

void ImGuiSurface::EndFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    // Glyphs may have entered the atlas at any point in the frame, so the pages are uploaded after
    // the last drawing call and before the list is rendered, which is when the textures are read.
    pages_.Upload(typesetter_.Atlas());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    list_ = nullptr;
}

void ImGuiSurface::FillRect(const UiRect& rect, const Color& color, float rounding) {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || color.a <= 0.0f) {
        return;
    }
    list_->AddRectFilled(ToIm(rect.min), ToIm(rect.Max()), ToIm(color), rounding);
}

// Every triangle shares points[0]: five points give (0,1,2), (0,2,3) and (0,3,4). The outline must
// be one that such a fan covers, as any convex one is.
void ImGuiSurface::FillFan(std::span<const Vec2> points, const Color& color) {
    if (points.size() < 3 || color.a <= 0.0f) {
        return;
    }
    // Smoothed edges would show as seams between the fan's triangles.
    const ImDrawListFlags flags = list_->Flags;
    list_->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    const ImU32 col = ToIm(color);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        list_->AddTriangleFilled(ToIm(points[0]), ToIm(points[i]), ToIm(points[i + 1]), col);
    }
    list_->Flags = flags;
}

// The line stays open: the last point is not joined to the first. Fewer than two points draw
// nothing.
void ImGuiSurface::StrokeLine(std::span<const Vec2> points, const Color& color, float thickness) {
    if (points.size() < 2 || color.a <= 0.0f) {
        return;
    }
    std::vector<ImVec2> im(points.size());
    std::transform(points.begin(), points.end(), im.begin(), [](Vec2 p) { return ToIm(p); });
    list_->AddPolyline(im.data(), static_cast<int>(im.size()), ToIm(color), ImDrawFlags_None, thickness);
}

// Each piece refills quads_, which AddGlyphs then reads, so a piece must be added to the list
// before the next one is set.
void ImGuiSurface::DrawText(const TextBlock& text) {
    const TextLayoutResult laid = layout_.Lay(text);
    for (const PlacedText& piece : laid.pieces) {
        quads_.clear();
        typesetter_.Glyphs(piece.text, piece.position, piece.pixelSize, quads_);
        const ImU32 col = ToIm(piece.color);
        AddGlyphs(Vec2(0.0f), col);
        if (piece.bold) {
            // The second copy moves by whole pixels, at least one: at size 40 it is 2, at size 10
            // the half pixel rounds to 1.
            AddGlyphs({std::max(1.0f, std::round(piece.pixelSize * BOLD_OFFSET)), 0.0f}, col);
        }
    }
    // The caret takes its width and colour from the last run, so a block without runs shows none.
    // At size 50 it is 4 pixels wide; at 20 the 1.6 is raised to 2.
    if (text.caret && !text.runs.empty()) {
        const TextRun& last = text.runs.back();
        const Vec2 size{std::max(2.0f, last.pixelSize * CARET_WIDTH), laid.caretHeight};
        FillRect({laid.caretAt, size}, last.color, 0.0f);
    }
}

void ImGuiSurface::DrawPicture(const UiRect& rect, const UiRect& uv, const Color& tint) {
    const PictureAtlas& atlas = PictureAtlas::Shared();
    if (atlas.Empty() || tint.a <= 0.0f) {
        return;
    }
    // The atlas is uploaded once, at the first picture drawn, so pixels changed after that would
    // not show.
    if (pictureTexture_ == 0) {
        glGenTextures(1, &pictureTexture_);
        glBindTexture(GL_TEXTURE_2D, pictureTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Width(), atlas.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        // Icons are shown far smaller than drawn; the mipmaps keep them smooth there.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    const auto texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pictureTexture_));
    list_->AddImage(texture, ToIm(rect.min), ToIm(rect.Max()), ToIm(uv.min), ToIm(uv.Max()), ToIm(tint));
}

// Adds quads_ to the list, moved by `shift`, with one texture binding for each run of neighbouring
// quads on the same page. The quads are not sorted, so a page can come up more than once.
void ImGuiSurface::AddGlyphs(Vec2 shift, ImU32 color) {
    for (size_t i = 0; i < quads_.size();) {
        const uint32_t page = quads_[i].page;
        size_t end = i;
        while (end < quads_.size() && quads_[end].page == page) {
            ++end;
        }
        const auto texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pages_.Texture(page)));
        list_->PushTextureID(texture);
        // The reservation must match what the loop writes: six indices and four vertices a quad,
        // so three glyphs reserve 18 and 12.
        list_->PrimReserve(static_cast<int>(end - i) * 6, static_cast<int>(end - i) * 4);
        for (; i < end; ++i) {
            const GlyphQuad& q = quads_[i];
            list_->PrimRectUV(ToIm(q.min + shift), ToIm(q.max + shift), ToIm(q.uvMin), ToIm(q.uvMax), color);
        }
        list_->PopTextureID();
    }
}

// The `true` intersects the rectangle with the clip already in force, so a nested clip can only
// narrow it. Each push needs its own PopClip.
void ImGuiSurface::PushClip(const UiRect& rect) {
    list_->PushClipRect(ToIm(rect.min), ToIm(rect.Max()), true);
}

void ImGuiSurface::PopClip() {
    list_->PopClipRect();
}

} // namespace engine
