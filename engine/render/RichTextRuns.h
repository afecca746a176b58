#pragma once

#include "engine/render/WidgetSurface.h"

#include <string_view>
#include <vector>

namespace engine {

// Splits a rich label's text into runs of one style, starting from the label's own. Tags: <b>…</b> bold,
// <color=#RRGGBB> or #RRGGBBAA (a display colour, as designers pick them from a palette), <size=N> in
// reference pixels; each closing tag returns to the style before its opening one. What reads as a tag is
// what RichText::PlainText leaves out, so the runs together always say the plain text; tags the painter
// does not know, or with values it cannot read, are left out and change nothing.
std::vector<TextRun> RichTextRuns(std::string_view text, const TextRun& base, float pixelsPerReferencePixel);

} // namespace engine
