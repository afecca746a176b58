#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// A list that shows a window onto its children: they are laid out like a LayoutGroup's, moved back by the
// scroll distance, and only the part inside the list's own rectangle can be hit. Dragging the list (or a
// widget inside it that is not a slider) scrolls it.
class ScrollList : public LayoutGroup {
public:
    static void Reflect();

    float Scroll() const { return scroll_; }
    // Clamped to 0..MaxScroll(), in reference pixels along the list.
    void SetScroll(float distance);
    void ScrollBy(float distance) { SetScroll(scroll_ + distance); }
    // How far the content reaches beyond the list's window; 0 when everything fits.
    float MaxScroll() const;

protected:
    float Offset() override;

private:
    float scroll_ = 0.0f;
};

} // namespace engine
