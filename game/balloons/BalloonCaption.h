#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

// Writes a value into a label whose texts, one for each language through the label's LanguageHelper, hold
// "{}" where the value goes ("Score {}"): the player's language, English when that text is empty, the
// label's own text without a helper. The helper shows the bare text again when its label is activated, so a
// caller shows the label first and writes the value after.
void ShowCaption(const engine::Ref<engine::Text>& label, const std::string& value);
