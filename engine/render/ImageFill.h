#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

// The part of an image's rectangle that a horizontal (from the left) or vertical (from the bottom) fill
// shows; the whole rectangle for no fill method. A radial fill is no rectangle: see RadialFillFan.
UiRect FillRect(const UiRect& rect, FillMethod method, float amount);

// A radial fill (clockwise from the top) as a triangle fan: the rectangle's centre, then points along its
// edge from the top middle round to where the amount's share of a full turn ends. Empty for nothing shown.
std::vector<Vec2> RadialFillFan(const UiRect& rect, float amount);

} // namespace engine
