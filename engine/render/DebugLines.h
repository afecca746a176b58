#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class WidgetSurface;

// Lines in the world that components draw for one frame to show what they see (a foot's ground ray), for
// developers only: off by default, switched with F3 in the window. While off, adding a line costs nothing.
class DebugLines : public WorldSystem {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Color color;
    };

    explicit DebugLines(World& world) : world_(world) {}

    void RunPhase(FramePhase phase) override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Kept until the end of the frame; ignored while off.
    void Add(const Vec3& from, const Vec3& to, const Color& color);
    const std::vector<Line>& Lines() const { return lines_; }
    // Strokes the frame's lines over the picture as the main camera sees them.
    void Draw(WidgetSurface& surface, Vec2 screenSize) const;

private:
    World& world_;
    bool enabled_ = false;
    std::vector<Line> lines_;
};

} // namespace engine
