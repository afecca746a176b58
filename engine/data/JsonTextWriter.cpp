/*
 * Appends JSON tokens to one growing string, with a single flag deciding where commas go. Values
 * and keys pass through Separate first, which writes a comma if a value already stands before
 * them. Key then clears the flag so that its value follows the colon directly, and Close sets it
 * because a finished container is itself a value of the level around it. Nothing checks the
 * nesting, so the caller must pair the calls correctly.
 */
#include "engine/data/JsonTextWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

// The bytes the dump copies as they are: printable ASCII but the two characters it escapes.
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
    std::array<bool, 256> plain{};
    // 0x7F counts as plain too: the dump, not limited to ASCII output here, escapes control
    // characters below 0x20 but copies this one.
    for (int byte = 0x20; byte < 0x80; ++byte) {
        plain[static_cast<size_t>(byte)] = byte != '"' && byte != '\\';
    }
    return plain;
}();

bool Plain(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return PLAIN_BYTES[static_cast<unsigned char>(c)]; });
}

} // namespace

void JsonTextWriter::Separate() {
    if (comma_) {
        text_ += ',';
    }
    comma_ = true;
}

void JsonTextWriter::Open(char bracket) {
    Separate();
    text_ += bracket;
    comma_ = false;
}

void JsonTextWriter::Close(char bracket) {
    text_ += bracket;
    comma_ = true;
}

void JsonTextWriter::Quoted(std::string_view text) {
    if (Plain(text)) {
        const size_t at = text_.size();
        // One resize makes room for the text and both quotes: three characters at offset 4 grow
        // the string to 9, with quotes at 4 and 8.
        text_.resize(at + text.size() + 2);
        text_[at] = '"';
        text.copy(&text_[at + 1], text.size());
        text_.back() = '"';
        return;
    }
    // Escapes and the UTF-8 check are the dump's own, so the bytes cannot differ.
    text_ += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonTextWriter::Key(std::string_view key) {
    Separate();
    Quoted(key);
    text_ += ':';
    comma_ = false;
}

void JsonTextWriter::Null() {
    Separate();
    text_ += "null";
}

void JsonTextWriter::Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
}

void JsonTextWriter::Int(int64_t value) {
    Separate();
    // The longest value is the smallest int64_t, 20 characters with its sign, so the conversion
    // cannot run out of room.
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text_.append(digits.data(), end);
}

void JsonTextWriter::UInt(uint64_t value) {
    Separate();
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text_.append(digits.data(), end);
}

void JsonTextWriter::Double(double value) {
    Separate();
    if (!std::isfinite(value)) {
        text_ += "null";
        return;
    }
    // The dump's own number formatting.
    std::array<char, 64> digits{};
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    text_.append(digits.data(), end);
}

void JsonTextWriter::String(std::string_view text) {
    Separate();
    Quoted(text);
}

void JsonTextWriter::Value(const Json& value) {
    Separate();
    text_ += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonTextWriter::Written(std::string_view text) {
    // The text must be one complete JSON value, as it is neither parsed nor escaped.
    Separate();
    text_ += text;
}

std::string JsonTextWriter::Take() {
    comma_ = false;
    return std::exchange(text_, {});
}

} // namespace engine
