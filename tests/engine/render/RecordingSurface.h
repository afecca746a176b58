/*
 * A drawing surface for tests that records calls instead of rendering them. Each draw call goes
 * through Add, which appends a shape and stamps it with the current clip, and the call then fills
 * in the fields it has. Push and pop calls keep a stack of clips that affects later shapes and
 * leaves recorded ones alone. Tests read the result back through the query methods.
 */
#pragma once

#include "engine/render/WidgetSurface.h"

#include <vector>

namespace engine {

// A surface that keeps what was drawn on it, in order, with the clip each shape was drawn under.
class RecordingSurface final : public WidgetSurface {
public:
    enum class Kind { Rect, Fan, Line, Text, Picture };
    // One record serves all kinds, so fields a kind does not use keep their defaults: a fan or
    // line has points but no rect, and a text leaves color unset.
    struct Shape {
        Kind kind = Kind::Rect;
        UiRect rect;
        Color color;
        float rounding = 0.0f;
        std::vector<Vec2> points;
        TextBlock text;
        // A picture's part of the atlas.
        UiRect uv;
        // The innermost clip, or none.
        bool clipped = false;
        UiRect clip;
    };

    void FillRect(const UiRect& rect, const Color& color, float rounding) override {
        Shape& s = Add(Kind::Rect);
        s.rect = rect;
        s.color = color;
        s.rounding = rounding;
    }
    void FillFan(std::span<const Vec2> points, const Color& color) override {
        Shape& s = Add(Kind::Fan);
        // Copied, because a span does not own its points and the caller's storage may be gone when
        // the test looks.
        s.points.assign(points.begin(), points.end());
        s.color = color;
    }
    // The unnamed float is not recorded, so tests cannot check it.
    void StrokeLine(std::span<const Vec2> points, const Color& color, float) override {
        Shape& s = Add(Kind::Line);
        s.points.assign(points.begin(), points.end());
        s.color = color;
    }
    void DrawText(const TextBlock& text) override {
        Shape& s = Add(Kind::Text);
        s.rect = text.rect;
        s.text = text;
    }
    void DrawPicture(const UiRect& rect, const UiRect& uv, const Color& tint) override {
        Shape& s = Add(Kind::Picture);
        s.rect = rect;
        s.uv = uv;
        s.color = tint;
    }
    void PushClip(const UiRect& rect) override {
        // Stores the clip already cut by the one around it, so the top of the stack is the whole
        // effective clip. An outer range of 0 to 100 and an inner one of 50 to 150 leave 50 to
        // 100.
        clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
    }
    // Needs a matching PushClip before it, as popping an empty vector is undefined.
    void PopClip() override { clips_.pop_back(); }

    const std::vector<Shape>& Shapes() const { return shapes_; }
    // Zero once pushes and pops balance.
    size_t OpenClips() const { return clips_.size(); }
    // The shapes of one kind, in drawing order.
    std::vector<Shape> OfKind(Kind kind) const {
        std::vector<Shape> out;
        for (const Shape& s : shapes_) {
            if (s.kind == kind) {
                out.push_back(s);
            }
        }
        return out;
    }
    // The first text whose first run says this, or null.
    const Shape* FindText(const std::string& text) const {
        for (const Shape& s : shapes_) {
            if (s.kind == Kind::Text && !s.text.runs.empty() && s.text.runs.front().text == text) {
                return &s;
            }
        }
        return nullptr;
    }
    // Open clips stay in force, so shapes drawn afterwards are still stamped with them.
    void Clear() { shapes_.clear(); }

private:
    // The reference is valid until the next Add, which may move the vector's storage, so callers
    // fill the shape at once.
    Shape& Add(Kind kind) {
        Shape& shape = shapes_.emplace_back();
        shape.kind = kind;
        if (!clips_.empty()) {
            shape.clipped = true;
            shape.clip = clips_.back();
        }
        return shape;
    }

    std::vector<Shape> shapes_;
    std::vector<UiRect> clips_;
};

} // namespace engine
