#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class World;

// Where the widgets of the screen canvases are drawn: the screen rectangle of every image that shows, text
// and control, in which a world label drawn under them would be lost among the interface's own words. One
// over the whole screen (a shade, the night) is left out: it dims or hides everything under it alike.
std::vector<UiRect> WidgetCovers(World& world, Vec2 screenSize);

} // namespace engine
