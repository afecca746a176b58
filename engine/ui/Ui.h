#pragma once

#include "engine/core/ActiveSet.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/Picture.h"

#include <climits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class Input;
class ScrollList;
class Slider;

// The widget system: routes the pointer (mouse and touches) from Input to widgets in the input phase, holds
// the interface's selected element, and knows the natural sizes of pictures. It draws nothing.
//
// A press goes to the top-most widget under the pointer that catches it, and from there to the nearest
// button, toggle, slider, input field or touch area on that object or above it. A click is a press and a
// release on the same widget: released elsewhere, or after dragging a list, it clicks nothing. A slider
// follows the pointer from the press on; a touch area hears the press and the release.
class Ui : public WorldSystem {
public:
    // Screen pixels a press must travel before it drags a list instead of clicking.
    static constexpr float DRAG_THRESHOLD = 10.0f;
    // The mouse's pointer number; touches use their own ids.
    static constexpr int MOUSE_POINTER = INT_MIN;

    explicit Ui(World& world);

    void RunPhase(FramePhase phase) override;

    GameObject* Selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object) { selected_ = object; }

    Vec2 ScreenSize() const;
    // The top-most widget of the screen canvases that catches the pointer at a screen point, or null.
    GameObject* HitTest(Vec2 screenPoint) const;
    // The active canvases that lie in no other canvas, in the order they are drawn and hit: by sortOrder,
    // equal ones in scene order.
    std::vector<Canvas*> RootCanvases() const;
    // The root canvases drawn over the screen (not in the world), in the same order: the ones that take the
    // pointer.
    std::vector<Canvas*> ScreenCanvases() const;
    ActiveSet<Canvas>& Canvases() { return canvases_; }
    // Where a press on the widget goes: the nearest object at or above it with an enabled selectable widget
    // or touch area, up to its canvas; null when there is none.
    static GameObject* HandlerOf(GameObject* widget);

    // The drawing layer tells the natural size of the pictures it makes, in reference pixels.
    void SetPictureSize(const std::string& name, Vec2 size);
    std::optional<Vec2> PictureSize(const Picture& picture) const;

private:
    struct PointerPress {
        int pointer = 0;
        Ref<GameObject> handler;
        Ref<ScrollList> list;
        Vec2 start{0.0f};
        Vec2 last{0.0f};
        bool dragging = false;
    };

    void RoutePointer(int pointer, bool began, Vec2 downAt, Vec2 at, bool ended, bool canceled);
    void BeginPress(int pointer, Vec2 at);
    void MovePress(PointerPress& press, Vec2 at);
    void EndPress(int pointer, Vec2 at, bool canceled);
    PointerPress* FindPress(int pointer);
    void DragSlider(Slider& slider, Vec2 at) const;

    World& world_;
    Input& input_;
    Ref<GameObject> selected_;
    std::vector<PointerPress> presses_;
    std::unordered_map<std::string, Vec2> pictureSizes_;
    ActiveSet<Canvas> canvases_;
};

} // namespace engine
