#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {

class GameObject;

// Marks the root of an object made from a template at run time, so that a save can make it again on load.
// The save system puts one on every instance the TemplateLibrary makes; copies of an instance carry it along.
class TemplateOrigin : public Component {
public:
    std::string templateName;

    // Registers the type, so copies and dumps of instances carry it; repeated calls change nothing.
    static void Register();
    static void Mark(GameObject& root, const std::string& templateName);
    // The nearest object strictly above `object` that was made from a template, or null.
    static GameObject* InstanceAbove(const GameObject& object);
};

} // namespace engine
