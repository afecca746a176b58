#pragma once

#include "engine/data/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace engine {

// A TestWorld for things a player drives: solid boxes to stand on and walk into, the shipped templates, and
// keys and widgets to press. Header-only, so it adds no link dependencies to tests that do not use it.
class PlayTestWorld : public TestWorld {
public:
    Input& In() { return GetWorld().System<Input>(); }
    TemplateLibrary& Templates() { return GetWorld().System<TemplateLibrary>(); }

    GameObject& Box(const std::string& name, const Vec3& center, const Vec3& size) {
        GameObject& box = CreateObject(name);
        box.GetTransform().SetPosition(center);
        box.AddComponent<BoxCollider>()->size = size;
        return box;
    }
    // The screen centre of a widget, for pointer presses.
    Vec2 CentreOf(const std::string& path) {
        GameObject* widget = GetWorld().FindByPath(path);
        EXPECT_NE(widget, nullptr) << path;
        return widget ? widget->GetComponent<RectTransform>()->ScreenRect(In().ScreenSize()).Center()
                      : Vec2(0.0f);
    }
    void Hold(KeyCode key) { In().InjectKeyDown(key); }
    void Release(KeyCode key) { In().InjectKeyUp(key); }
};

} // namespace engine
