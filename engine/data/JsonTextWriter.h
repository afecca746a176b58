#pragma once

#include "engine/data/JsonFwd.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A float as the shortest decimal that reads back as the same float, widened to a double: 0.1f is written
// 0.1, not as the nearest double's 0.10000000149011612. to_chars and from_chars ignore the locale.
inline double ShortestDouble(float value) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    double widened = value;
    std::from_chars(text, end, widened);
    return widened;
}

// Writes JSON text straight into a string, byte for byte as the compact dump of the same document writes it
// (dump(-1) with text that is not UTF-8 replaced): no spaces, the same numbers, the same escapes. For files
// written often and large (the save), where building the document first costs more than writing the text.
//
//   JsonTextWriter out;
//   out.BeginObject();
//   out.Key("id");
//   out.Int(3);
//   out.EndObject();   // out.Text() == R"({"id":3})"
class JsonTextWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Names the next value of an object.
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value) { Double(ShortestDouble(value)); }
    void Double(double value);
    void String(std::string_view text);
    // A value made as a document: written as its dump.
    void Value(const Json& value);
    // A value another writer wrote.
    void Written(std::string_view text);

    const std::string& Text() const { return text_; }
    std::string Take();

private:
    void Separate();
    void Open(char bracket);
    void Close(char bracket);
    void Quoted(std::string_view text);

    std::string text_;
    // A value has been written at this level, so the next one needs a comma.
    bool comma_ = false;
};

} // namespace engine
