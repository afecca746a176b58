#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class LayoutDirection { Vertical, Horizontal };

// A list container: its active children with a rectangle are placed one after another in sibling order (top
// to bottom, or left to right), so entries keep the order they were added or moved to. Each child keeps its
// own length along the list; across it, a child takes the list's width (or height) inside the padding when
// stretchAcross is set, else its own. The list owns its children's anchors, pivots and positions.
class LayoutGroup : public Component {
public:
    static void Reflect();

    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0.0f;
    float padding = 0.0f;
    bool stretchAcross = true;

    // Runs when the list becomes active and after every frame's calls, before drawing; call it to see a
    // change at once.
    void Arrange();
    // Padding at both ends, every placed child's length and the spacing between them.
    float ContentLength() const;

protected:
    void OnActivate() override { Arrange(); }
    void OnLateFrame() override { Arrange(); }
    // How far the children are moved back along the list (a scrolled list).
    virtual float Offset() { return 0.0f; }
};

} // namespace engine
