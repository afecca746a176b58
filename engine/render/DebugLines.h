#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class KeyMap;
class WidgetSurface;

// Lines in the world that components draw for one frame to show what they see (a foot's ground ray), for
// developers only: off by default, switched in the window by the key of TOGGLE_ACTION (F3 unless rebound).
// While off, adding a line costs nothing.
class DebugLines : public WorldSystem {
public:
    static constexpr const char* TOGGLE_ACTION = "DebugLines";
    // The switch's action in the key map, so the controls page lists it and it can be moved to another key.
    static void DefineKeys(KeyMap& keys);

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
