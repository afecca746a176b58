/*
 * Keeps three things in step when a language is picked: the stored name, the labels on screen and
 * the lit button. SetLanguage checks the name, stores it and then has the labels in the world read
 * it back, so storing has to come before telling them. Activation only redoes the lighting, from
 * whatever is stored.
 */
#include "game/frontend/LanguageChooser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "game/frontend/FrontendStrings.h"
#include "game/frontend/LanguageHelper.h"

#include <algorithm>

void LanguageChooser::Reflect() {
    engine::Reflection::Instance()
        .Register<LanguageChooser>("LanguageChooser")
        .Field("buttons", &LanguageChooser::buttons)
        .Field("chosenColor", &LanguageChooser::chosenColor)
        .Field("normalColor", &LanguageChooser::normalColor)
        .Operation("SetLanguage", &LanguageChooser::SetLanguage);
}

void LanguageChooser::OnActivate() {
    LightChosen();
}

void LanguageChooser::SetLanguage(std::string language) {
    const auto& names = LanguageHelper::LANGUAGES;
    // The match is exact, capitals included: "english" is refused where "English" passes.
    if (std::find(names.begin(), names.end(), language) == names.end()) {
        engine::Log().error("LanguageChooser on '{}': '{}' is not a language the labels know",
                            GetGameObject().Path(), language);
        return;
    }
    engine::Preferences::Current().SetString(FrontendStrings::PP_LANGUAGE, language);
    // Labels read the language when shown; the ones on screen now are told.
    for (LanguageHelper* label : GetWorld().FindComponents<LanguageHelper>()) {
        label->ApplyLanguage();
    }
    LightChosen();
}

void LanguageChooser::LightChosen() {
    // Until a language is chosen the labels show their authored English.
    const std::string stored =
        engine::Preferences::Current().GetString(FrontendStrings::PP_LANGUAGE, LanguageHelper::LANGUAGES[0]);
    // Buttons and names are paired by position alone, so reordering either list lights the wrong
    // button. An empty reference is skipped, and a button beyond the last name gets the normal
    // colour.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (engine::Image* image = buttons[i].Get()) {
            const bool chosen =
                i < LanguageHelper::LANGUAGES.size() && stored == LanguageHelper::LANGUAGES[i];
            image->color = chosen ? chosenColor : normalColor;
        }
    }
}
