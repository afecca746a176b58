#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class World;
struct ScreenLabel;
} // namespace engine

// What a player would see wrong on one screen of the interface, judged on the widgets as they would be
// drawn at that screen size (pixels):
// - two visible controls (buttons, toggles, sliders, fields, drawn touch areas) that overlap;
// - a control only partly hidden by a panel drawn over it, or showing through a panel that hides it while
//   the panel is not opaque;
// - two panels or hints with controls on them that lie partly over each other, or a control over a panel or
//   hint it is no part of;
// - a text that runs out of its box, even after the layout has set it smaller;
// - a drawn widget that lies partly off the screen.
// - a world label (a stand's price, a sign) drawn where a widget is, so that one or the other cannot be
//   read.
// A control hidden by an opaque panel, or by a shade over the whole screen that is at least half opaque,
// counts as not visible. Each problem is one line naming the widgets.
std::vector<std::string> LayoutProblems(engine::World& world, engine::Vec2 screenSize);
// The last check alone, for labels placed on the screen as given: each that lies under a drawn widget (one
// over the whole screen aside).
std::vector<std::string> WorldLabelProblems(engine::World& world, engine::Vec2 screenSize,
                                            const std::vector<engine::ScreenLabel>& labels);
