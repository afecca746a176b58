/*
 * Checks that Application passes on web addresses alone to its URL opener, logs each request, and
 * keeps the quality level inside its list. The opener is a callback that the test replaces with
 * one that collects what it is given.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

struct UrlCase {
    std::string url;
    bool opened;
};

// An address passes with http or https in either letter case, something after the slashes, and no
// blank, line break or null character. The explicit length of 21 keeps the embedded null and the x
// behind it; without it the string would end at the null and look valid.
TEST(ApplicationTest, OpenUrlHandsOnlyWebAddressesToTheOpener) {
    const UrlCase cases[] = {
        {"https://example.com/bikes?model=7", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:dealer@example.com", false},
        {"https://", false},
        {"http://", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--flag", false},
        {std::string("https://example.com\0x", 21), false},
        {"httpsx://example.com", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.url << "'");
        // A new application and log for each case let the counts below start from zero.
        Application app;
        std::vector<std::string> opened;
        app.SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
        LogCapture log;
        app.OpenURL(c.url);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(Application::IsWebAddress(c.url), c.opened);
        EXPECT_EQ(log.Lines().size(), 1u) << "every request is logged, opened or not";
        if (c.opened) {
            EXPECT_EQ(opened.front(), c.url);
        }
    }
}

TEST(ApplicationTest, OpenUrlWithoutAnOpenerStillLogs) {
    Application app;
    LogCapture log;
    app.OpenURL("https://example.com");
    EXPECT_TRUE(log.Contains("https://example.com"));
}

TEST(ApplicationTest, QualityLevelIsClampedIntoTheList) {
    Application app;
    // The highest index comes from the list itself, so the cases still fit when names are added;
    // {1, 1} needs at least two names.
    const int top = static_cast<int>(app.QualityNames().size()) - 1;
    const int cases[][2] = {{0, 0}, {1, 1}, {top, top}, {-1, 0}, {-100, 0}, {top + 1, top}, {1000, top}};
    for (const auto& c : cases) {
        app.SetQualityLevel(c[0]);
        EXPECT_EQ(app.QualityLevel(), c[1]) << "asked for " << c[0];
    }
}

} // namespace
} // namespace engine
