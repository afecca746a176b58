/*
 * Rebuilds the text of the label on the same object every frame from the pattern and the current
 * key map. Fill does the substitution and holds no state, so a changed binding shows on the next
 * frame.
 */
#include "game/ui/KeyHintText.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/KeyMap.h"
#include "engine/ui/Text.h"

void KeyHintText::Reflect() {
    engine::Reflection::Instance()
        .Register<KeyHintText>("KeyHintText")
        .Field("pattern", &KeyHintText::pattern);
}

std::string KeyHintText::Fill(const std::string& pattern, const engine::KeyMap& keys) {
    std::string text;
    size_t at = 0;
    while (at < pattern.size()) {
        // For "Press {Jump}" open is 6 and close is 11, so the name is the 4 characters from 7. An
        // opening brace without a closing one ends the search, and the rest is copied as written.
        const size_t open = pattern.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
        if (close == std::string::npos) {
            text += pattern.substr(at);
            break;
        }
        text += pattern.substr(at, open - at);
        const auto key = keys.KeyOf(std::string_view(pattern).substr(open + 1, close - open - 1));
        text += key ? engine::KeyMap::DisplayName(*key) : pattern.substr(open, close - open + 1);
        at = close + 1;
    }
    return text;
}

void KeyHintText::OnFrame() {
    if (auto* label = GetGameObject().GetComponent<engine::Text>()) {
        label->text = Fill(pattern, GetWorld().System<engine::KeyMap>());
    }
}
