/*
 * Checks that amounts are stored in JSON as text and can be read from either text or numbers.
 * Reading reports failure through its result and an error message, and leaves the target as it
 * was.
 */
#include "game/core/DecimalCodec.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Codec = engine::JsonCodec<Decimal>;

class DecimalCodecTest : public engine::TestWorld {
protected:
    bool Read(Decimal& value, const engine::Json& j, std::string& error) {
        return Codec::Read(value, j, engine::ReadContext(GetWorld(), "test"), error);
    }
};

TEST_F(DecimalCodecTest, WritesTheTextSoNoAmountPassesThroughAFloat) {
    // The trailing zero survives because the text is kept; a JSON number would lose it.
    EXPECT_EQ(Codec::Write(*Decimal::Parse("0.10"), engine::WriteContext{}), engine::Json("0.10"));
    EXPECT_EQ(Codec::Write(Decimal(60000), engine::WriteContext{}), engine::Json("60000"));
}

TEST_F(DecimalCodecTest, ReadsTextAndNumbers) {
    // 18446744073709551615 is above the signed 64-bit range, so unsigned numbers must not pass
    // through a signed type on the way.
    const std::pair<engine::Json, const char*> cases[] = {
        {"12.50", "12.50"},
        {"-7", "-7"},
        {engine::Json(60000), "60000"},
        {engine::Json(-3), "-3"},
        {engine::Json(18446744073709551615ull), "18446744073709551615"},
        {engine::Json(0.1), "0.1"},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json.dump());
        Decimal value;
        std::string error;
        ASSERT_TRUE(Read(value, json, error)) << error;
        EXPECT_EQ(value.ToString(), expected);
    }
}

TEST_F(DecimalCodecTest, RefusesWhatIsNoAmountAndKeepsTheValue) {
    for (const engine::Json& json : {engine::Json("twelve"), engine::Json(true), engine::Json(nullptr),
                                     engine::Json(1e30), engine::Json::array()}) {
        SCOPED_TRACE(json.dump());
        // Starting from 5 instead of the default zero shows whether a refused read touched the
        // value. 1e30 is refused here, while constructing a Decimal from that double holds it at
        // the maximum.
        Decimal value(5);
        std::string error;
        EXPECT_FALSE(Read(value, json, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(value, Decimal(5));
    }
}

} // namespace
