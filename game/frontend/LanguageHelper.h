#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class Text;
}

// Shows, on this object's label, the designer's text for the language the player chose. The chooser stores
// the language's name under "Language"; a name the label does not know (or none) leaves its text as authored.
class LanguageHelper : public engine::Component {
public:
    // The names the chooser stores and the labels understand, spelt as they are stored.
    static constexpr std::array<const char*, 9> LANGUAGES{"English",    "Chinese",  "Hindi",
                                                          "Indonesian", "Japanese", "Russian",
                                                          "Spanish",    "Turkish",  "Veitnamese"};

    static void Reflect();

    // Found on activation.
    engine::Ref<engine::Text> languageText;
    std::string English;
    std::string Chinese;
    std::string Hindi;
    std::string Indonesian;
    std::string Japanese;
    std::string Russian;
    std::string Spanish;
    std::string Turkish;
    std::string Veitnamese;

    // The text of the language stored under this name; null for any other name, the correct spelling of
    // Vietnamese included, since the stored names are the ones the chooser writes.
    const std::string* TextFor(const std::string& language) const;
    // Shows the text of the stored language, if it is one of the nine.
    void ApplyLanguage();

protected:
    void OnActivate() override;
};
