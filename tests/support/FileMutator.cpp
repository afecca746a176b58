/*
 * Turns a text into a damaged one, drawing every choice from one seeded generator. Mutate picks
 * between DamageBytes, which works on the raw characters, and DamageValues, which edits the parsed
 * tree and writes it out again. Both take their hostile values from Fragment. The order of draws
 * is part of the result, so adding or moving a draw changes what a given seed produces.
 */
#include "tests/support/FileMutator.h"

#include <array>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

// Kept as text because several could not be held in a JSON tree: 1e999 is beyond a double, and a
// lone bracket or comma is no value at all.
constexpr std::array<const char*, 16> TOKENS{
    "1e999", "-1e999", "2147483647", "-2147483648", "9223372036854775808", "-1",
    "0",     "null",   "true",       "\"\"",        "\"\\ud800\"",         "\xff\xfe",
    "{",     "}",      "[",          ",",
};

} // namespace

// Both ends are included, so a text of 3 bytes gives 0 to 3 and an empty one gives 0. The result
// may be the end of the text, so check it before indexing.
size_t FileMutator::Position(const std::string& text) {
    return std::uniform_int_distribution<size_t>(0, text.size())(random_);
}

std::string FileMutator::Fragment() {
    switch (std::uniform_int_distribution<int>(0, 3)(random_)) {
    case 0: {
        // Balanced brackets, so the text is valid JSON and tries only how deep a reader can go.
        const size_t depth = std::uniform_int_distribution<size_t>(200, 60000)(random_);
        return std::string(depth, '[') + std::string(depth, ']');
    }
    case 1: {
        std::string keys = "{";
        const int count = std::uniform_int_distribution<int>(100, 5000)(random_);
        for (int i = 0; i < count; ++i) {
            // Only the first key goes without a comma: two keys would give {"k0":0,"k1":1}.
            keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        }
        return keys + "}";
    }
    // Takes two of the four draws, so half of all fragments are short tokens.
    default:
        return TOKENS[std::uniform_int_distribution<size_t>(0, TOKENS.size() - 1)(random_)];
    }
}

std::string FileMutator::Mutate(std::string text) {
    return std::uniform_int_distribution<int>(0, 1)(random_) == 0 ? DamageBytes(std::move(text))
                                                                  : DamageValues(text);
}

std::string FileMutator::DamageValues(const std::string& text) {
    using Json = nlohmann::ordered_json;
    // The last argument turns exceptions off, so text that does not parse comes back discarded and
    // gets byte damage instead. The ordered type keeps members in file order.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return DamageBytes(text);
    }
    // Stands where a fragment goes; put in as text afterwards, so the reader sees the fragment raw.
    const std::string marker = "@@fragment@@";
    const int damages = std::uniform_int_distribution<int>(1, 3)(random_);
    for (int d = 0; d < damages; ++d) {
        // Every value of the tree, so each is as likely to be hit; gathered again after each change.
        std::vector<Json*> values;
        // An explicit stack walks the tree. It starts with the root, so values is never empty and
        // size() - 1 below cannot wrap. The pointers lead into the tree, and an erase or push_back
        // can leave them dangling, so they last for one round only.
        std::vector<Json*> pending{&root};
        while (!pending.empty()) {
            Json* value = pending.back();
            pending.pop_back();
            values.push_back(value);
            if (value->is_structured()) {
                for (auto& child : *value) {
                    pending.push_back(&child);
                }
            }
        }
        Json& target = *values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random_)];
        // A plain value is replaced whatever the kind; a container that matches none of the
        // branches passes through unchanged.
        const int kind = std::uniform_int_distribution<int>(0, 3)(random_);
        if (kind == 0 && target.is_object() && !target.empty()) { // a member gone
            auto it = target.begin();
            std::advance(
                it, std::uniform_int_distribution<long>(0, static_cast<long>(target.size()) - 1)(random_));
            target.erase(it.key());
        } else if (kind == 0 && target.is_array() && !target.empty()) { // an item gone
            target.erase(std::uniform_int_distribution<size_t>(0, target.size() - 1)(random_));
        } else if (kind == 1 && target.is_array() && !target.empty()) { // an item twice
            // Copied first, because push_back may move the array's storage while a reference still
            // points into it.
            const Json copy = target[std::uniform_int_distribution<size_t>(0, target.size() - 1)(random_)];
            target.push_back(copy);
        } else if (!target.is_structured()) { // a value the reader does not expect
            target = marker;
        }
    }
    std::string out = root.dump(1);
    // The search includes the quotes that dump puts around the marker; left behind, they would
    // turn the fragment into a harmless string.
    const std::string quoted = "\"" + marker + "\"";
    for (size_t at = out.find(quoted); at != std::string::npos; at = out.find(quoted, at)) {
        const std::string fragment = Fragment();
        out.replace(at, quoted.size(), fragment);
        // Steps over what was just put in, so the fragment is not searched, and each marker gets a
        // fragment of its own.
        at += fragment.size();
    }
    return out;
}

std::string FileMutator::DamageBytes(std::string text) {
    const int damages = std::uniform_int_distribution<int>(1, 4)(random_);
    for (int d = 0; d < damages; ++d) {
        const size_t at = Position(text);
        switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
        case 0: // a flipped bit
            // At the end of the text there is no byte to flip.
            if (at < text.size()) {
                text[at] =
                    static_cast<char>(text[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random_)));
            }
            break;
        case 1: // lost bytes
            // erase stops at the end of the text, so a count that reaches past it is fine.
            text.erase(at, std::uniform_int_distribution<size_t>(1, 64)(random_));
            break;
        case 2: // cut short
            text.resize(at);
            break;
        case 3: { // a stretch of the file pasted elsewhere
            const size_t from = Position(text);
            // substr makes a copy, so the stretch may overlap the place it is pasted into.
            text.insert(Position(text),
                        text.substr(from, std::uniform_int_distribution<size_t>(1, 200)(random_)));
            break;
        }
        default: { // a value put in place of what stood there
            size_t end = at;
            // Runs to the next comma, closing bracket or newline. In "a": 12, a start on the 1
            // replaces 12 and keeps the comma; a start on a delimiter replaces nothing and only
            // inserts.
            while (end < text.size() && std::string_view(",}]\n").find(text[end]) == std::string_view::npos) {
                ++end;
            }
            text.replace(at, end - at, Fragment());
            break;
        }
        }
    }
    return text;
}

} // namespace engine
