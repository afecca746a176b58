#include "engine/data/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Objects with more keys than this look duplicates up in a hash index instead of comparing key by key.
constexpr size_t LINEAR_KEY_LIMIT = 16;

// A recursive-descent reader of RFC 8259 JSON, into the values the JSON library would make of the same text
// (numbers without fraction or exponent are whole: unsigned when not negative, a double when they do not fit;
// strings must be valid UTF-8; a UTF-8 byte order mark is skipped). One pass over the bytes, each container
// made once it is complete: its items wait in a scratch list of its depth (kept, so its room is reused) and
// move into a container of the exact size. Growing the containers in place would copy every finished item
// inside them at each growth, as the ordered map's entries have const keys.
class Reader {
public:
    explicit Reader(std::string_view text)
        : at_(text.data()), begin_(text.data()), end_(text.data() + text.size()) {}

    std::optional<Json> Read(std::string& error) {
        if (end_ - at_ >= 1 && static_cast<unsigned char>(*at_) == 0xEF) {
            if (end_ - at_ < 3 || static_cast<unsigned char>(at_[1]) != 0xBB ||
                static_cast<unsigned char>(at_[2]) != 0xBF) {
                Fail("an incomplete byte order mark");
            } else {
                at_ += 3;
            }
        }
        Json root;
        if (error_.empty() && Value(root)) {
            SkipSpace();
            if (at_ != end_) {
                Fail("more after the end of the value");
            }
        }
        if (!error_.empty()) {
            error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    struct Scratch {
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
        std::unordered_map<std::string, size_t> index;
    };

    const char* at_;
    const char* begin_;
    const char* end_;
    std::string error_;
    // Scratch lists of every depth reached so far.
    std::vector<Scratch> scratch_;
    size_t depth_ = 0;

    // Always false, so that callers return its result.
    bool Fail(const std::string& problem) {
        if (error_.empty()) {
            error_ = "not valid JSON (at byte " + std::to_string(at_ - begin_ + 1) + "): " + problem;
        }
        return false;
    }
    bool Unexpected() {
        if (at_ == end_) {
            return Fail("unexpected end of input");
        }
        const auto byte = static_cast<unsigned char>(*at_);
        if (byte >= 0x20 && byte < 0x7F) {
            return Fail(std::string("unexpected '") + *at_ + "'");
        }
        return Fail("unexpected byte " + std::to_string(byte));
    }

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    bool Value(Json& out) {
        SkipSpace();
        if (at_ == end_) {
            return Unexpected();
        }
        switch (*at_) {
        case '{':
            return Object(out);
        case '[':
            return Array(out);
        case '"': {
            std::string text;
            if (!String(text)) {
                return false;
            }
            out = std::move(text);
            return true;
        }
        case 't':
            return Literal("true", Json(true), out);
        case 'f':
            return Literal("false", Json(false), out);
        case 'n':
            return Literal("null", Json(nullptr), out);
        default:
            if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) {
                return Number(out);
            }
            return Unexpected();
        }
    }

    bool Literal(std::string_view word, Json value, Json& out) {
        for (char c : word) {
            if (at_ == end_ || *at_ != c) {
                return Unexpected();
            }
            ++at_;
        }
        out = std::move(value);
        return true;
    }

    bool Open() {
        if (depth_ >= static_cast<size_t>(JsonReader::MAX_DEPTH)) {
            if (error_.empty()) {
                error_ = "nested deeper than " + std::to_string(JsonReader::MAX_DEPTH) + " levels";
            }
            return false;
        }
        if (depth_ == scratch_.size()) {
            scratch_.emplace_back();
        }
        ++depth_;
        ++at_;
        return true;
    }

    // An empty container: the closing bracket right after the opening one, taken.
    bool Closes(char close) {
        SkipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
            return true;
        }
        return false;
    }

    // After an item, a comma leads to another and the closing bracket ends the container.
    bool AfterItem(char close, bool& more) {
        SkipSpace();
        if (at_ == end_ || (*at_ != ',' && *at_ != close)) {
            return Unexpected();
        }
        more = *at_++ == ',';
        return true;
    }

    // Opens a container and reads its items up to the closing bracket, each with readItem(depth). Items may
    // open deeper containers, which can move the scratch lists: readItem finds its own by depth.
    template <class ReadItem> bool Items(char close, ReadItem readItem) {
        if (!Open()) {
            return false;
        }
        const size_t depth = depth_ - 1;
        for (bool more = !Closes(close); more;) {
            if (!readItem(depth) || !AfterItem(close, more)) {
                return false;
            }
        }
        return true;
    }

    bool Array(Json& out) {
        const bool read = Items(']', [this](size_t depth) {
            Json item;
            if (!Value(item)) {
                return false;
            }
            scratch_[depth].items.push_back(std::move(item));
            return true;
        });
        if (!read) {
            return false;
        }
        std::vector<Json>& items = scratch_[--depth_].items;
        out = Json::array();
        out.get_ref<Json::array_t&>().assign(std::make_move_iterator(items.begin()),
                                             std::make_move_iterator(items.end()));
        items.clear();
        return true;
    }

    bool Object(Json& out) {
        const bool read = Items('}', [this](size_t depth) {
            SkipSpace();
            if (at_ == end_ || *at_ != '"') {
                return Unexpected();
            }
            std::string name;
            if (!String(name)) {
                return false;
            }
            SkipSpace();
            if (at_ == end_ || *at_ != ':') {
                return Unexpected();
            }
            ++at_;
            Json value;
            if (!Value(value)) {
                return false;
            }
            Put(scratch_[depth], std::move(name), std::move(value));
            return true;
        });
        if (!read) {
            return false;
        }
        Scratch& scratch = scratch_[--depth_];
        out = Json::object();
        auto& entries = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
        entries.reserve(scratch.members.size());
        for (auto& [name, member] : scratch.members) {
            entries.emplace_back(std::move(name), std::move(member));
        }
        scratch.members.clear();
        scratch.index.clear();
        return true;
    }

    // A later duplicate key replaces the earlier value in its place.
    static void Put(Scratch& scratch, std::string&& name, Json&& value) {
        auto& members = scratch.members;
        if (scratch.index.empty()) {
            for (auto& member : members) {
                if (member.first == name) {
                    member.second = std::move(value);
                    return;
                }
            }
            if (members.size() == LINEAR_KEY_LIMIT) {
                for (size_t i = 0; i < members.size(); ++i) {
                    scratch.index.emplace(members[i].first, i);
                }
            }
        }
        if (!scratch.index.empty()) {
            const auto [it, added] = scratch.index.emplace(name, members.size());
            if (!added) {
                members[it->second].second = std::move(value);
                return;
            }
        }
        members.emplace_back(std::move(name), std::move(value));
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // The four hex digits after "\u"; -1 when they are not there.
    int Hex4() {
        if (end_ - at_ < 4) {
            return -1;
        }
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(at_[i]);
            if (digit < 0) {
                return -1;
            }
            value = value * 16 + digit;
        }
        at_ += 4;
        return value;
    }

    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        ++at_; // the backslash
        if (at_ == end_) {
            return Unexpected();
        }
        const char c = *at_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            --at_;
            return Fail("invalid escape in a string");
        }
        int unit = Hex4();
        if (unit < 0) {
            return Fail("'\\u' must be followed by 4 hex digits");
        }
        uint32_t cp = static_cast<uint32_t>(unit);
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Fail("a low surrogate without a high one before it");
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                return Fail("a high surrogate must be followed by a low one");
            }
            at_ += 2;
            unit = Hex4();
            if (unit < 0xDC00 || unit > 0xDFFF) {
                return Fail("a high surrogate must be followed by a low one");
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(unit) - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    // The length of the well-formed UTF-8 sequence of two or more bytes at at_, or 0 (RFC 3629).
    size_t Utf8Length() const {
        const auto* s = reinterpret_cast<const unsigned char*>(at_);
        const size_t left = static_cast<size_t>(end_ - at_);
        auto in = [&](size_t i, unsigned lo, unsigned hi) { return i < left && s[i] >= lo && s[i] <= hi; };
        const unsigned b = s[0];
        if (b >= 0xC2 && b <= 0xDF) {
            return in(1, 0x80, 0xBF) ? 2 : 0;
        }
        if (b >= 0xE0 && b <= 0xEF) {
            const unsigned lo = b == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b == 0xED ? 0x9F : 0xBF;
            return in(1, lo, hi) && in(2, 0x80, 0xBF) ? 3 : 0;
        }
        if (b >= 0xF0 && b <= 0xF4) {
            const unsigned lo = b == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = b == 0xF4 ? 0x8F : 0xBF;
            return in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    bool String(std::string& out) {
        ++at_; // the opening quote
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80) {
                ++at_;
            }
            out.append(run, at_);
            if (at_ == end_) {
                return Fail("a string without its closing quote");
            }
            const auto byte = static_cast<unsigned char>(*at_);
            if (byte == '"') {
                ++at_;
                return true;
            }
            if (byte == '\\') {
                if (!Escape(out)) {
                    return false;
                }
            } else if (byte < 0x20) {
                return Fail("a control character must be escaped in a string");
            } else if (const size_t length = Utf8Length()) {
                out.append(at_, length);
                at_ += length;
            } else {
                return Fail("a string that is not valid UTF-8");
            }
        }
    }

    static bool IsDigit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

    // One digit or more from p, which moves past them; false (and at_ at the fault) when there is none.
    bool Digits(const char*& p) {
        if (!IsDigit(p, end_)) {
            at_ = p;
            return false;
        }
        while (IsDigit(p, end_)) {
            ++p;
        }
        return true;
    }

    bool Number(Json& out) {
        const char* start = at_;
        const char* p = at_;
        const bool negative = *p == '-';
        if (negative) {
            ++p;
        }
        // No leading zeros: after a 0 the whole part is over.
        if (p != end_ && *p == '0') {
            ++p;
        } else if (!Digits(p)) {
            return Unexpected();
        }
        bool whole = true;
        if (p != end_ && *p == '.') {
            whole = false;
            if (!Digits(++p)) {
                return Unexpected();
            }
        }
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p != end_ && (*p == '+' || *p == '-')) {
                ++p;
            }
            if (!Digits(p)) {
                return Unexpected();
            }
        }
        at_ = p;
        if (whole) {
            if (negative) {
                int64_t value = 0;
                if (std::from_chars(start, p, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, p, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            }
            // Past 64 bits: read as a double, as the library does.
        }
        double value = 0.0;
        const auto [end, ec] = std::from_chars(start, p, value);
        if (ec == std::errc::result_out_of_range) {
            if (Overflows(start, p)) {
                return Fail("number overflow parsing '" + std::string(start, p) + "'");
            }
            // Too small for a double: it reads as zero, keeping its sign.
            value = negative ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != p) {
            return Fail("invalid number");
        }
        out = value;
        return true;
    }

    // Whether a number out of a double's range is too large rather than too small: the power of ten of its
    // first significant digit, with the exponent, is positive.
    static bool Overflows(const char* p, const char* end) {
        if (*p == '-') {
            ++p;
        }
        int64_t power = 0;
        bool significant = false;
        bool fraction = false;
        for (; p != end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                fraction = true;
            } else if (!significant) {
                significant = *p != '0';
                power -= fraction ? 1 : 0;
            } else if (!fraction) {
                ++power;
            }
        }
        int64_t exponent = 0;
        if (p != end) {
            ++p;
            const bool negativeExponent = *p == '-';
            if (*p == '+' || *p == '-') {
                ++p;
            }
            // Far past any double's range is far enough.
            for (; p != end; ++p) {
                exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 1000000000);
            }
            exponent = negativeExponent ? -exponent : exponent;
        }
        return significant && power + exponent > 0;
    }
};

} // namespace

std::optional<Json> JsonReader::Parse(std::string_view text, std::string& error) {
    return Reader(text).Read(error);
}

} // namespace engine
