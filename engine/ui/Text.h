#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A text label, drawn in its colour at its font size inside its rectangle.
class Text : public Graphic {
public:
    static constexpr float DEFAULT_FONT_SIZE = 36.0f;

    static void Reflect();

    std::string text;
    float fontSize = DEFAULT_FONT_SIZE;

    // For designer-bound calls; code sets the field.
    void SetText(std::string value) { text = std::move(value); }
};

} // namespace engine
