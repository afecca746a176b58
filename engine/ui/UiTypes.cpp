/*
 * Fills the reflection registry for the interface layer in one pass. The enums go in first, each
 * value paired with its name, then every component adds itself through its own static Reflect. The
 * order of those calls matters, because a registration reads what its base has already put in the
 * registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SceneLoader.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"

namespace engine {

void RegisterUiTypes() {
    Reflection& r = Reflection::Instance();
    r.Enum<FillMethod>("FillMethod", {{FillMethod::None, "None"},
                                      {FillMethod::Horizontal, "Horizontal"},
                                      {FillMethod::Vertical, "Vertical"},
                                      {FillMethod::Radial360, "Radial360"}});
    r.Enum<ContentType>("ContentType", {{ContentType::Standard, "Standard"},
                                        {ContentType::IntegerNumber, "IntegerNumber"},
                                        {ContentType::Digits, "Digits"}});
    r.Enum<LayoutDirection>("LayoutDirection", {{LayoutDirection::Vertical, "Vertical"},
                                                {LayoutDirection::Horizontal, "Horizontal"}});
    // Bases first: a derived type copies its base's fields when it registers.
    RectTransform::Reflect();
    Canvas::Reflect();
    CanvasGroup::Reflect();
    // Graphic stands ahead of Image and Text here, and Selectable ahead of the controls. A new
    // widget's call belongs below the call of whatever it derives from, or there would be no base
    // fields to copy yet.
    Graphic::Reflect();
    Image::Reflect();
    Text::Reflect();
    RichText::Reflect();
    Selectable::Reflect();
    Button::Reflect();
    Toggle::Reflect();
    Slider::Reflect();
    InputField::Reflect();
    TouchArea::Reflect();
    LayoutGroup::Reflect();
    SceneLoader::Reflect();
    ScrollList::Reflect();
}

} // namespace engine
