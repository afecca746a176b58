#include "engine/data/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReaderTest, ReadsWhatTheLibraryReadsInTheSameOrder) {
    const std::string text =
        R"({"b": 1, "a": [true, null, -2, 18446744073709551615, 2.5, "x"], "c": {"z": {}}})";
    std::string error;
    const auto json = JsonReader::Parse(text, error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(*json, Json::parse(text));
    EXPECT_EQ(json->dump(), Json::parse(text).dump());
    EXPECT_EQ(json->begin().key(), "b");
}

TEST(JsonReaderTest, ALaterDuplicateKeyReplacesTheValueInPlace) {
    // Below and above the size where keys are looked up by hash.
    for (int keys : {3, 40}) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i) {
            text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        }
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
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

TEST(JsonReaderTest, TheDeepestAllowedNestingStillReads) {
    std::string error;
    EXPECT_TRUE(JsonReader::Parse(Nested(JsonReader::MAX_DEPTH), error)) << error;
}

TEST(JsonReaderTest, AnObjectOfManyKeysReadsCompletely) {
    // Hundreds of thousands of keys took minutes while each key was compared with all before it.
    constexpr int KEYS = 100000;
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
