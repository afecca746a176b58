#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "tests/support/TestWorld.h"

#include <ostream>

namespace engine {

inline void PrintTo(const UiRect& r, std::ostream* os) {
    *os << "(" << r.min.x << ", " << r.min.y << ") size " << r.size.x << " x " << r.size.y;
}

// A screen canvas at the reference size, widgets placed by their top-left corner, and pointer gestures.
class UiTestWorld : public TestWorld {
public:
    Input& In() { return GetWorld().System<Input>(); }
    Ui& Widgets() { return GetWorld().System<Ui>(); }

    GameObject& MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        GameObject& o = CreateObject(name);
        o.AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }

    // A rectangle at min with the given size inside its parent's rectangle.
    GameObject& MakeWidget(const char* name, GameObject& parent, Vec2 min, Vec2 size) {
        GameObject& o = CreateObject(name, &parent);
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchorMin = Vec2(0.0f);
        rt->anchorMax = Vec2(0.0f);
        rt->pivot = Vec2(0.0f);
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return o;
    }

    void MouseDown(Vec2 at) {
        In().InjectPointer(at);
        In().InjectPointerButton(PointerButton::Left, true);
        StepFrames(1);
    }
    void MouseUp(Vec2 at) {
        In().InjectPointer(at);
        In().InjectPointerButton(PointerButton::Left, false);
        StepFrames(1);
    }
    void Click(Vec2 at) {
        MouseDown(at);
        MouseUp(at);
    }
};

} // namespace engine
