/*
 * Hands the key codes and the on-screen keyboard kinds to the reflection registry as named enum
 * values. The key names come from KeyNames, so a key added there is registered without a change
 * here.
 */
#include "engine/input/InputTypes.h"

#include "engine/data/TypeBuilder.h"
#include "engine/input/KeyCode.h"
#include "engine/input/OnScreenKeyboard.h"

#include <string>

namespace engine {

void RegisterInputTypes() {
    Reflection& r = Reflection::Instance();
    std::vector<std::pair<KeyCode, std::string>> keys;
    // KeyNames gives string views, while the list passed to the registry owns its strings, so each
    // name is copied.
    for (const auto& [key, name] : KeyNames()) {
        keys.emplace_back(key, std::string(name));
    }
    r.Enum<KeyCode>("KeyCode", std::move(keys));
    r.Enum<KeyboardKind>("KeyboardKind", {{KeyboardKind::Default, "Default"},
                                          {KeyboardKind::NumberPad, "NumberPad"},
                                          {KeyboardKind::DecimalPad, "DecimalPad"},
                                          {KeyboardKind::PhonePad, "PhonePad"},
                                          {KeyboardKind::EmailAddress, "EmailAddress"},
                                          {KeyboardKind::Url, "Url"},
                                          {KeyboardKind::Search, "Search"}});
}

} // namespace engine
