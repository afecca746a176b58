/*
 * Gathers world-space lines during a frame and strokes them in screen space over the finished
 * picture. The Input phase empties the list, so Draw has to run after the components have added
 * their lines and before the next Input phase.
 */
#include "engine/render/DebugLines.h"

#include "engine/input/KeyMap.h"
#include "engine/render/Camera.h"
#include "engine/render/WidgetSurface.h"

#include <array>

namespace engine {

namespace {
constexpr float LINE_THICKNESS = 2.0f;
} // namespace

void DebugLines::DefineKeys(KeyMap& keys) {
    keys.Define(TOGGLE_ACTION, "Show the debug lines (where feet find the ground)", KeyCode::F3);
}

void DebugLines::RunPhase(FramePhase phase) {
    // A new frame's components draw their lines afresh.
    if (phase == FramePhase::Input) {
        lines_.clear();
    }
}

void DebugLines::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        // Without this, lines from before the switch-off would still be listed if it were turned
        // on again within the frame.
        lines_.clear();
    }
}

void DebugLines::Add(const Vec3& from, const Vec3& to, const Color& color) {
    if (enabled_) {
        lines_.push_back({from, to, color});
    }
}

void DebugLines::Draw(WidgetSurface& surface, Vec2 screenSize) const {
    const Camera* camera = Camera::Main(world_);
    if (!enabled_ || !camera) {
        return;
    }
    for (const Line& line : lines_) {
        const auto a = camera->WorldToScreenPoint(line.from, screenSize);
        const auto b = camera->WorldToScreenPoint(line.to, screenSize);
        // A line with either end behind the camera is dropped whole, not cut at the near plane.
        if (!a || !b) {
            continue;
        }
        const std::array<Vec2, 2> points{a->position, b->position};
        surface.StrokeLine(points, line.color, LINE_THICKNESS);
    }
}

} // namespace engine
