#pragma once

#include "engine/ui/Text.h"

#include <string>

namespace engine {

// A label whose text may carry markup tags (<b>, <color=#FF0000>, <size=40>, and their closing forms).
class RichText : public Text {
public:
    static void Reflect();

    // The text without its tags, as a reader sees it. A '<' that opens no tag (a '<' before a space or a
    // digit, or one never closed) stays.
    std::string PlainText() const;
};

} // namespace engine
