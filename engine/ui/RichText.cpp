/*
 * Strips markup tags from a label's text in one left-to-right pass, turning "<b>Hi</b>" into "Hi".
 */
#include "engine/ui/RichText.h"

#include "engine/data/TypeBuilder.h"

#include <cctype>

namespace engine {

void RichText::Reflect() {
    Reflection::Instance().Register<RichText>("RichText").Base<Text>();
}

std::string RichText::PlainText() const {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && i + 1 < text.size()) {
            const unsigned char first = static_cast<unsigned char>(text[i + 1]);
            const size_t close = text.find('>', i + 1);
            const size_t reopen = text.find('<', i + 1);
            // With no later '<', find gives npos, the largest value, so the comparison still
            // holds. In "<b<i>x" the first '<' fails it and stays, giving "<bx".
            if ((std::isalpha(first) || first == '/') && close != std::string::npos && close < reopen) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

} // namespace engine
