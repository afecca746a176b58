#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// The root of a set of widgets. A screen canvas covers the whole screen and takes pointer input; canvases are
// drawn and hit in sortOrder (higher on top; equal ones in scene order), and within one canvas later
// siblings and children are on top. A world-space canvas (the labels over a stand) is drawn where its object
// is by the renderer, sized by its own rectangle, and takes no pointer input.
class Canvas : public Component {
public:
    static void Reflect();

    int sortOrder = 0;
    bool worldSpace = false;

    // The canvas's own rectangle in reference pixels.
    UiRect RootRect(Vec2 canvasSize) const;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
