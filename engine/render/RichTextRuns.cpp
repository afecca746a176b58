/*
 * Walks a label's text once, gathering plain characters into a run and cutting that run wherever a
 * tag stands. Each tag goes to a stack of styles, and the style on top afterwards is given to the
 * run that follows. A run without text is dropped, so neighbouring tags add nothing between them
 * and an empty label gives an empty vector. An unknown or unreadable tag still cuts the run, so
 * two runs in a row may have the same style.
 */
#include "engine/render/RichTextRuns.h"

#include "engine/render/RenderMath.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace engine {

namespace {

std::optional<Color> ParseHexColor(std::string_view value) {
    // The size check comes first because a lone quote would otherwise count as both ends of a
    // pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three channels and nine give a fourth; without it alpha keeps its
    // preset 1.
    for (size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        unsigned byte = 0;
        const char* begin = value.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(begin, begin + 2, byte, 16);
        // from_chars stops at the first character that is no hex digit, so "1G" succeeds after one
        // digit; only the end pointer shows that the pair was incomplete.
        if (error != std::errc() || end != begin + 2) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    // Display values back to the linear colours the rest of the engine uses.
    auto linear = [](float c) { return std::pow(c, DISPLAY_GAMMA); };
    // Alpha is a plain share, not a display value, so it skips the curve: "80" stays 128 / 255,
    // about 0.5.
    return Color{linear(channels[0]), linear(channels[1]), linear(channels[2]), channels[3]};
}

std::optional<float> ParseSize(std::string_view value) {
    float size = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a number, so "12px" is refused. Written as !(size > 0), the test
    // also turns away NaN, which from_chars can read, as it can infinity.
    if (error != std::errc() || end != value.data() + value.size() || !(size > 0.0f) ||
        !std::isfinite(size)) {
        return std::nullopt;
    }
    return size;
}

// The styles opened so far, each kind closed on its own.
class StyleStack {
public:
    explicit StyleStack(const TextRun& base) : colors_{base.color}, sizes_{base.pixelSize} {}

    TextRun Current() const { return {"", colors_.back(), sizes_.back(), bold_ > 0}; }

    void Apply(std::string_view tag, float scale) {
        // Without an '=' the position is npos, so the name is the whole tag and the value is
        // empty, which both parsers refuse.
        const size_t equals = tag.find('=');
        std::string name(tag.substr(0, equals));
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::string_view value = equals == std::string_view::npos ? "" : tag.substr(equals + 1);
        if (name == "b") {
            ++bold_;
        } else if (name == "/b") {
            // Stopping at zero keeps a stray closing tag from cancelling the next opening one.
            bold_ = bold_ > 0 ? bold_ - 1 : 0;
        } else if (name == "color") {
            if (const auto color = ParseHexColor(value)) {
                colors_.push_back(*color);
            }
        } else if (name == "/color") {
            Pop(colors_);
        } else if (name == "size") {
            if (const auto size = ParseSize(value)) {
                // Stored in real pixels, as the base size is: <size=20> at a scale of 1.5 pushes
                // 30.
                sizes_.push_back(*size * scale);
            }
        } else if (name == "/size") {
            Pop(sizes_);
        }
    }

private:
    // The label's own style at the bottom never goes.
    template <class T> static void Pop(std::vector<T>& stack) {
        if (stack.size() > 1) {
            stack.pop_back();
        }
    }

    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
};

// The tag starting at text[i], as RichText::PlainText sees tags: '<', a letter or '/', and a '>' before
// any other '<'. Its length including the brackets, or 0 for a '<' that opens no tag.
size_t TagLength(std::string_view text, size_t i) {
    if (text[i] != '<' || i + 1 >= text.size()) {
        return 0;
    }
    const unsigned char first = static_cast<unsigned char>(text[i + 1]);
    const size_t close = text.find('>', i + 1);
    const size_t reopen = text.find('<', i + 1);
    // With no later '<', reopen is npos, the largest value, so the comparison holds. "<b>" gives
    // 3, while the '<' in "a < b" gives 0 because a space follows it.
    if ((std::isalpha(first) || first == '/') && close != std::string_view::npos && close < reopen) {
        return close - i + 1;
    }
    return 0;
}

} // namespace

std::vector<TextRun> RichTextRuns(std::string_view text, const TextRun& base, float pixelsPerReferencePixel) {
    std::vector<TextRun> runs;
    StyleStack styles(base);
    TextRun run = styles.Current();
    for (size_t i = 0; i < text.size();) {
        if (const size_t length = TagLength(text, i)) {
            styles.Apply(text.substr(i + 1, length - 2), pixelsPerReferencePixel);
            i += length;
            TextRun next = styles.Current();
            if (!run.text.empty()) {
                runs.push_back(std::move(run));
            }
            run = std::move(next);
            continue;
        }
        run.text += text[i++];
    }
    // The last run has no tag after it to push it.
    if (!run.text.empty()) {
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace engine
