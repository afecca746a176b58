/*
 * Registers the label's text and font size on top of Graphic's type, with SetText as an operation.
 */
#include "engine/ui/Text.h"

#include "engine/data/TypeBuilder.h"

namespace engine {

void Text::Reflect() {
    Reflection::Instance()
        .Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Operation("SetText", &Text::SetText);
}

} // namespace engine
