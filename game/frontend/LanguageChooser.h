#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

// The settings' language buttons: a tap stores the language's name under "Language" and every label on the
// screen changes to it at once; the button of the stored language is lit.
class LanguageChooser : public engine::Component {
public:
    static void Reflect();

    // One button image per language, in the order of LanguageHelper::LANGUAGES.
    std::vector<engine::Ref<engine::Image>> buttons;
    engine::Color chosenColor = engine::Color::White();
    engine::Color normalColor = engine::Color::White();

    // A name that is not one of the nine is refused (logged) and changes nothing.
    void SetLanguage(std::string language);

protected:
    void OnActivate() override;

private:
    void LightChosen();
};
