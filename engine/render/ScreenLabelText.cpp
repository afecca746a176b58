/*
 * Turns a screen label into a one-run text block and measures the box its laid-out lines cover.
 * The bounds come from laying out that same block, so both follow one set of rules.
 */
#include "engine/render/ScreenLabelText.h"

#include "engine/render/TextLayout.h"
#include "engine/render/Typesetter.h"

#include <algorithm>

namespace engine {

namespace {
// Room enough that a label is never wrapped or made smaller: its lines break only where its text does.
constexpr float UNBOUNDED = 1e5f;
} // namespace

TextBlock ScreenLabelBlock(const ScreenLabel& label, const Typesetter& typesetter) {
    TextBlock block;
    // The layout centres lines in their rectangle, so a square reaching 50000 pixels to each side
    // of the point centres them on it.
    block.rect = {label.position - Vec2(UNBOUNDED * 0.5f), Vec2(UNBOUNDED)};
    block.runs = {{label.text, label.color, typesetter.SizeForCapHeight(label.pixelHeight), false}};
    return block;
}

UiRect ScreenLabelBounds(const ScreenLabel& label) {
    Typesetter& typesetter = Typesetter::Shared();
    const TextLayout layout(
        [&typesetter](std::string_view s, float size) { return typesetter.Width(s, size); });
    bool any = false;
    Vec2 low{0.0f};
    Vec2 high{0.0f};
    for (const PlacedText& piece : layout.Lay(ScreenLabelBlock(label, typesetter)).pieces) {
        const Vec2 end =
            piece.position + Vec2(typesetter.Width(piece.text, piece.pixelSize), piece.pixelSize);
        // The first piece sets both corners; starting from the zeros would stretch the box to the
        // screen's origin.
        low = any ? glm::min(low, piece.position) : piece.position;
        high = any ? glm::max(high, end) : end;
        any = true;
    }
    // Text that leaves no pieces gives a box without area at the label's point.
    return any ? UiRect{low, high - low} : UiRect{label.position, Vec2(0.0f)};
}

} // namespace engine
