/*
 * Pins down how ToString fills placeholders of the form {name} or {name:format} from the fields
 * that engine::Reflection knows for a type. The first fixture registers a plain struct and a
 * component class by field name, then hands its own tag to the tests. The second runs in a
 * TestWorld, because its component has to sit on a game object. GoogleTest builds a fresh fixture
 * for each test, so registration is repeated and tag starts from its defaults.
 */
#include "engine/data/Picture.h"
#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "game/util/ExtentionMethods.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using ExtentionMethods::ToString;

struct PriceTag {
    float Price = 12.5f;
    int32_t count = 42;
    std::string label = "Pebble";
    bool sold = false;
    // Starts without a value, which is what makes "{icon}" throw until a test assigns a picture.
    engine::Picture icon;
};

class Sign : public engine::Component {
public:
    std::string owner = "Mara";
};

// Has a Price field but is never passed to Reflection, so "{Price}" has to stay as written.
struct Unregistered {
    int Price = 3;
};

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class ExtentionToStringTest : public ::testing::Test {
protected:
    ExtentionToStringTest() {
        engine::Reflection::Instance()
            .Record<PriceTag>("TestPriceTag")
            .Field("Price", &PriceTag::Price)
            .Field("count", &PriceTag::count)
            .Field("label", &PriceTag::label)
            .Field("sold", &PriceTag::sold)
            .Field("icon", &PriceTag::icon);
        engine::Reflection::Instance().Register<Sign>("TestSign").Field("owner", &Sign::owner);
    }
    PriceTag tag;
};

TEST_F(ExtentionToStringTest, FillsFoundMembersAndKeepsUnknownPlaceholders) {
    EXPECT_EQ(ToString(tag, "{Price:0.00} {Missing}"), "12.50 {Missing}");
    EXPECT_EQ(ToString(tag, "{label} x{count:D3}, sold {sold}, {Price}"), "Pebble x042, sold false, 12.5");
}

TEST_F(ExtentionToStringTest, TextWithoutPlaceholdersIsUnchanged) {
    for (const char* text : {"", "plain text", "{}", "{ unclosed", "closing } only", "{}{}"}) {
        EXPECT_EQ(ToString(tag, text), text);
    }
}

TEST_F(ExtentionToStringTest, BracesAreNotEscaped) {
    // The results fit a name that runs from an opening brace to the next closing one: "{{label}}"
    // asks for "{label", which no field is called.
    EXPECT_EQ(ToString(tag, "{{label}}"), "{{label}}");
    EXPECT_EQ(ToString(tag, "{a{label}"), "{a{label}");
    EXPECT_EQ(ToString(tag, "{}{label}"), "{}Pebble");
    EXPECT_EQ(ToString(tag, "{label}}"), "Pebble}");
}

TEST_F(ExtentionToStringTest, NamesAreMatchedExactly) {
    EXPECT_EQ(ToString(tag, "{price} {Label} {label }"), "{price} {Label} {label }");
}

TEST_F(ExtentionToStringTest, UsesTheFormatProvider) {
    // The locale owns the facet and deletes it with its last copy, so the bare new needs no
    // delete.
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    EXPECT_EQ(ToString(tag, "{Price:0.00}", &comma), "12,50");
}

TEST_F(ExtentionToStringTest, MemberWithoutValueOrWithAFormatItCannotTakeFails) {
    EXPECT_THROW(ToString(tag, "{icon}"), std::invalid_argument);
    EXPECT_THROW(ToString(tag, "{label:0.00}"), std::invalid_argument);
    EXPECT_THROW(ToString(tag, "{Price:Q}"), std::invalid_argument);
    tag.icon = {"bike_1"};
    EXPECT_EQ(ToString(tag, "{icon}"), "bike_1");
}

TEST_F(ExtentionToStringTest, UnregisteredTypesHaveNoMembers) {
    EXPECT_EQ(ToString(Unregistered{}, "{Price}"), "{Price}");
}

class ExtentionComponentToStringTest : public engine::TestWorld {
protected:
    ExtentionComponentToStringTest() {
        engine::Reflection::Instance().Register<Sign>("TestSign").Field("owner", &Sign::owner);
    }
};

TEST_F(ExtentionComponentToStringTest, ReadsAComponentsFields) {
    Sign* sign = CreateObject("Sign").AddComponent<Sign>();
    EXPECT_EQ(ToString(*sign, "Owner: {owner}"), "Owner: Mara");
}

} // namespace
