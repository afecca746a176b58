#include "engine/render/FontText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FontTextTest, OnlyPrintableAsciiAndLineBreaksReachTheFont) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Price $ 12,500 (-10%)", "Price $ 12,500 (-10%)"},
        {"two\nlines", "two\nlines"},
        {"Caf\xc3\xa9 Moto", "Caf? Moto"},              // two-byte character
        {"\xe2\x82\xac 900", "? 900"},                  // euro sign, three bytes
        {"go \xf0\x9f\x8f\x8d\xef\xb8\x8f.", "go ??."}, // motorbike emoji and a variation selector
        {"tab\there\x7f", "tab?here?"},
        {"", ""},
        // A stray continuation byte has no character to stand for; a stray lead byte still shows.
        {"a\x80z\xc3", "az?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToFontText(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace engine
