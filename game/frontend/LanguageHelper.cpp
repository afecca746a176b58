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

// Each stored name with the field of its text, in the order designers fill them in.
constexpr Texts TEXTS{{
    {"English", &LanguageHelper::English},
    {"Chinese", &LanguageHelper::Chinese},
    {"Hindi", &LanguageHelper::Hindi},
    {"Indonesian", &LanguageHelper::Indonesian},
    {"Japanese", &LanguageHelper::Japanese},
    {"Russian", &LanguageHelper::Russian},
    {"Spanish", &LanguageHelper::Spanish},
    {"Turkish", &LanguageHelper::Turkish},
    {"Veitnamese", &LanguageHelper::Veitnamese},
}};

} // namespace

void LanguageHelper::Reflect() {
    auto type = engine::Reflection::Instance().Register<LanguageHelper>("LanguageHelper");
    type.Field("languageText", &LanguageHelper::languageText, engine::FIELD_RUNTIME);
    for (const auto& [name, member] : TEXTS) {
        type.Field(name, member);
    }
}

const std::string* LanguageHelper::TextFor(const std::string& language) const {
    for (const auto& [name, member] : TEXTS) {
        if (language == name) {
            return &(this->*member);
        }
    }
    return nullptr;
}

void LanguageHelper::OnActivate() {
    languageText = GetGameObject().GetComponent<engine::Text>();
    engine::Text* label = languageText.Get();
    if (!label) {
        engine::Log().warn("LanguageHelper on '{}': no text label here to translate", GetGameObject().Path());
        return;
    }
    if (const std::string* text =
            TextFor(engine::Preferences::Current().GetString(FrontendStrings::PP_LANGUAGE))) {
        label->text = *text;
    }
}
