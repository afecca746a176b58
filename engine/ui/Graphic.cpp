/*
 * Registers the colour and the pointer flag that the widgets built on this share.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/TypeBuilder.h"

namespace engine {

void Graphic::Reflect() {
    Reflection::Instance()
        .Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine
