/*
 * Turns the stored language name into one of nine text fields through a table of names and member
 * pointers, which serves both the registration and the lookup. ApplyLanguage finds the label,
 * reads the stored name and copies the matching text. It runs on activation and again whenever a
 * caller reports that the stored language has changed.
 */
#include "game/frontend/LanguageHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendStrings.h"

#include <array>
#include <utility>

namespace {

using Texts = std::array<std::pair<const char*, std::string LanguageHelper::*>, 9>;

// Each stored name with the field of its text, in the order of the names.
constexpr Texts TEXTS{{
    {LanguageHelper::LANGUAGES[0], &LanguageHelper::English},
    {LanguageHelper::LANGUAGES[1], &LanguageHelper::Chinese},
    {LanguageHelper::LANGUAGES[2], &LanguageHelper::Hindi},
    {LanguageHelper::LANGUAGES[3], &LanguageHelper::Indonesian},
    {LanguageHelper::LANGUAGES[4], &LanguageHelper::Japanese},
    {LanguageHelper::LANGUAGES[5], &LanguageHelper::Russian},
    {LanguageHelper::LANGUAGES[6], &LanguageHelper::Spanish},
    {LanguageHelper::LANGUAGES[7], &LanguageHelper::Turkish},
    {LanguageHelper::LANGUAGES[8], &LanguageHelper::Veitnamese},
}};

} // namespace

void LanguageHelper::Reflect() {
    auto type = engine::Reflection::Instance().Register<LanguageHelper>("LanguageHelper");
    type.Field("languageText", &LanguageHelper::languageText, engine::FIELD_RUNTIME);
    // The stored language names double as the registered field names, so changing one in the table
    // changes both.
    for (const auto& [name, member] : TEXTS) {
        type.Field(name, member);
    }
    type.Operation("ApplyLanguage", &LanguageHelper::ApplyLanguage);
}

const std::string* LanguageHelper::TextFor(const std::string& language) const {
    for (const auto& [name, member] : TEXTS) {
        // Compares the characters, not the pointers, since one side is a std::string.
        if (language == name) {
            // Points into this component, so the result must not outlive it.
            return &(this->*member);
        }
    }
    return nullptr;
}

void LanguageHelper::OnActivate() {
    ApplyLanguage();
}

void LanguageHelper::ApplyLanguage() {
    // Looked up afresh on each call, so a label added or replaced since the last one is picked up.
    languageText = GetGameObject().GetComponent<engine::Text>();
    engine::Text* label = languageText.Get();
    if (!label) {
        engine::Log().warn("LanguageHelper on '{}': no text label here to translate", GetGameObject().Path());
        return;
    }
    // Null leaves the label alone, but a known language whose field is blank does write the blank
    // text.
    if (const std::string* text =
            TextFor(engine::Preferences::Current().GetString(FrontendStrings::PP_LANGUAGE))) {
        label->text = *text;
    }
}
