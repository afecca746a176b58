/*
 * Walks the object tree of each screen canvas, parents before children, and gathers the rectangles
 * of what Drawn accepts into one list. A world without a Ui system gives an empty list, and
 * overlapping rectangles are kept separately.
 */
#include "engine/render/WidgetCover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// An enabled control counts even when its image or text is transparent, since the painter can draw
// parts of its own for it.
bool Drawn(const GameObject& object) {
    const auto* image = object.GetComponent<Image>();
    const auto* text = object.GetComponent<Text>();
    const auto* control = object.GetComponent<Selectable>();
    return (image && image->IsActiveAndEnabled() && image->color.a > 0.0f) ||
           (text && text->IsActiveAndEnabled() && !text->text.empty() && text->color.a > 0.0f) ||
           (control && control->IsActiveAndEnabled());
}

void Collect(const GameObject& object, Vec2 screen, std::vector<UiRect>& covers) {
    // Returning before the loop drops the whole branch, so children of a hidden object add
    // nothing.
    if (!object.ActiveSelf() || CanvasGroup::Hides(object)) {
        return;
    }
    const auto* rect = object.GetComponent<RectTransform>();
    // A canvas's own rectangle is passed over, but its children are still visited.
    if (rect && !object.GetComponent<Canvas>() && Drawn(object)) {
        const UiRect area = rect->ScreenRect(screen);
        const bool wholeScreen =
            area.min.x <= 0.0f && area.min.y <= 0.0f && area.Max().x >= screen.x && area.Max().y >= screen.y;
        // On a 1920 by 1080 screen, a rectangle from (0, 0) to (1920, 1080) is left out, while one
        // starting at x = 1 is kept.
        if (area.size.x > 0.0f && area.size.y > 0.0f && !wholeScreen) {
            covers.push_back(area);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Collect(child->GetGameObject(), screen, covers);
    }
}

} // namespace

std::vector<UiRect> WidgetCovers(World& world, Vec2 screenSize) {
    std::vector<UiRect> covers;
    if (const Ui* ui = world.FindSystem<Ui>()) {
        for (const Canvas* canvas : ui->ScreenCanvases()) {
            Collect(canvas->GetGameObject(), screenSize, covers);
        }
    }
    return covers;
}

} // namespace engine
