#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/render/WidgetSurface.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Typesetter;

// How a world label is set on the screen: its text at the size whose capitals are its pixel height, each
// line centred on its point, never wrapped or made smaller.
TextBlock ScreenLabelBlock(const ScreenLabel& label, const Typesetter& typesetter);
// The part of the screen its lines cover, laid out by the shared Typesetter.
UiRect ScreenLabelBounds(const ScreenLabel& label);

} // namespace engine
