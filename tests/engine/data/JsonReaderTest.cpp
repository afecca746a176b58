/*
 * Holds the JSON reader to the behaviour of the library's own parser: the same values, kinds and
 * key order for good text, and a refusal for the same bad text. It departs from the library in two
 * ways: failures come back as an empty result plus a reason instead of an exception, and nesting
 * has a limit. Further tests cover duplicate keys, large objects and the asset loader, which logs
 * the reader's reason together with the file name.
 */
#include "engine/data/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace engine {
namespace {

// Nested(2) is "[[]]": the depth is the number of arrays inside one another, and the text is twice
// as long.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReaderTest, ReadsWhatTheLibraryReadsInTheSameOrder) {
    // "b" stands before "a" so that sorted keys would show, and 18446744073709551615 is the
    // largest unsigned 64-bit value, which neither a signed 64-bit integer nor a double can hold
    // exactly.
    const std::string text =
        R"({"b": 1, "a": [true, null, -2, 18446744073709551615, 2.5, "x"], "c": {"z": {}}})";
    std::string error;
    const auto json = JsonReader::Parse(text, error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(*json, Json::parse(text));
    EXPECT_EQ(json->dump(), Json::parse(text).dump());
    EXPECT_EQ(json->begin().key(), "b");
}

// Same kinds as well as same values: a whole number that is not negative is unsigned, as the library makes
// it.
bool SameKinds(const Json& a, const Json& b) {
    // The library's == counts 1 and 1.0 as equal, so the types are compared here. Sizes must agree
    // before the walks below, which step through b by a's length.
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !SameKinds(*i, *j)) {
                return false;
            }
        }
    } else if (a.is_array()) {
        for (size_t k = 0; k < a.size(); ++k) {
            if (!SameKinds(a[k], b[k])) {
                return false;
            }
        }
    }
    return true;
}

TEST(JsonReaderTest, ReadsAndRefusesWhatTheLibraryDoes) {
    // No expected result is written beside the texts: the library decides at run time whether a
    // text is valid and what it means. A new case needs just its text.
    const std::string cases[] = {
        // Numbers: whole, past 64 bits, signs, fractions, exponents, beyond and below a double's range.
        "0",
        "-0",
        "-0.0",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "2.5e+3",
        "1E5",
        "-1.5e-3",
        "1e-400",
        "-1e-400",
        "4.9e-324",
        "1.7976931348623157e308",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "1e+",
        "+1",
        // Text: escapes, surrogate pairs, UTF-8 well and badly formed, control characters.
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u0041\u00e9\u20ac")",
        R"("\ud83d\ude00")",
        R"("\ud83d")",
        R"("\ude00")",
        R"("\ud83dx")",
        R"("\u12")",
        R"("\x")",
        "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
        "\"\xc0\x80\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe0\x80\x80\"",
        "\"\xff\"",
        "\"\x01\"",
        "\"\x7f\"",
        "\"open",
        // Structure: nesting, white space, a byte order mark, and what the grammar refuses.
        " \t\r\n[ 1 , {\"a\" : [ ] } ]\n",
        "\xef\xbb\xbf{\"a\": 1}",
        "\xef\xbb{}",
        "[1,]",
        R"({"a":1,})",
        R"({"a" 1})",
        "{1:2}",
        "[1 2]",
        "tru",
        "nullx",
        "/*c*/1",
        "{} {}",
        "[",
        R"({"a":)",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::optional<Json> library;
        // A throw leaves library empty, which stands for a refusal.
        try {
            library = Json::parse(text);
        } catch (const Json::exception&) {
        }
        std::string error;
        const auto json = JsonReader::Parse(text, error);
        ASSERT_EQ(json.has_value(), library.has_value()) << error;
        if (json) {
            EXPECT_EQ(json->dump(), library->dump());
            EXPECT_TRUE(SameKinds(*json, *library));
        } else {
            // Searching backwards from position 0 can match just at the start, so this asks
            // whether the error begins with that text.
            EXPECT_EQ(error.rfind("not valid JSON (at byte ", 0), 0u) << error;
        }
    }
}

TEST(JsonReaderTest, ALaterDuplicateKeyReplacesTheValueInPlace) {
    // Below and above the size where keys are looked up by hash.
    for (int keys : {3, 40}) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i) {
            text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        }
        // Repeats k1 at the end; its value must land in second place, where k1 first stood, and
        // the size must stay at keys.
        text += "\"k1\": \"again\"}";
        std::string error;
        const auto json = JsonReader::Parse(text, error);
        ASSERT_TRUE(json) << error;
        EXPECT_EQ(json->size(), static_cast<size_t>(keys));
        EXPECT_EQ((*json)["k1"], "again");
        EXPECT_EQ(std::next(json->begin())->get<std::string>(), "again");
        EXPECT_EQ(*json, Json::parse(text));
    }
}

TEST(JsonReaderTest, RefusesWhatCannotBeReadWithAReasonInsteadOfThrowing) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // The two nested texts are one level past the limit and far past it; the second could exhaust
    // the stack of a reader that recursed to the bottom before refusing. Byte positions count from
    // 1, as the empty text shows.
    const Case cases[] = {
        {"", "not valid JSON (at byte 1)"},
        {R"({"a": 1,)", "not valid JSON"},
        {R"({"price": 1e999})", "number overflow"},
        {R"([-1e400])", "number overflow"},
        {"\"\xff\xfe\"", "not valid JSON"},
        {R"({"a": 1} trailing)", "not valid JSON"},
        {Nested(JsonReader::MAX_DEPTH + 1), "nested deeper than 256 levels"},
        {Nested(50000), "nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(c.text, error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
        // The library's own exception messages carry this prefix, and the reader must not pass it
        // on.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

TEST(JsonReaderTest, TheDeepestAllowedNestingStillReads) {
    std::string error;
    // Together with the refusal of MAX_DEPTH + 1 above, this pins the limit to the exact level.
    EXPECT_TRUE(JsonReader::Parse(Nested(JsonReader::MAX_DEPTH), error)) << error;
}

TEST(JsonReaderTest, AnObjectOfManyKeysReadsCompletely) {
    // Hundreds of thousands of keys took minutes while each key was compared with all before it.
    constexpr int KEYS = 100000;
    // Comparing each key with those before it would take about 5 billion comparisons for 100000
    // keys. No time is checked, so a slow lookup shows just as a long run.
    std::string text = "{";
    for (int i = 0; i < KEYS; ++i) {
        text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += "}";
    std::string error;
    const auto json = JsonReader::Parse(text, error);
    ASSERT_TRUE(json) << error;
    ASSERT_EQ(json->size(), static_cast<size_t>(KEYS));
    EXPECT_EQ(std::prev(json->end()).key(), std::to_string(KEYS - 1));
}

TEST(JsonReaderTest, AssetFilesNameTheFileWhenTheyCannotBeRead) {
    TempAssets assets;
    LogCapture log;
    // The nesting sits under a key of an object here, so the limit has to hold below the top level
    // too.
    assets.Write("scenes/Deep.json", "{\"objects\": " + Nested(60000) + "}");
    assets.Write("settings/Huge.json", R"({"carPrice": 1e500})");
    EXPECT_FALSE(Assets::LoadJson("scenes/Deep.json"));
    EXPECT_FALSE(Assets::LoadJson("settings/Huge.json"));
    EXPECT_TRUE(log.Contains("Deep.json: nested deeper than"));
    EXPECT_TRUE(log.Contains("Huge.json: not valid JSON (at byte"));
    EXPECT_TRUE(Assets::ParseJson(R"({"ok": 1})", "inline"));
}

} // namespace
} // namespace engine
