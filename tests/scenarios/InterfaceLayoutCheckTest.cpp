/*
 * Builds small canvases from JSON text and runs the layout check on them, once for layouts with a
 * single fault and once for layouts that must pass. The fixture's helpers write the widgets as
 * strings, Problems wraps them in a canvas and calls LayoutProblems, and the table tests remove
 * that canvas before the next case. The last test hands labels straight to WorldLabelProblems, so
 * it does not depend on which labels the renderer draws.
 */
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiTypes.h"
#include "tests/scenarios/InterfaceLayout.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The layout check on small screens of its own: each fault it is there to find, and the look-alikes it must
// let through. The canvas is drawn 1:1 on a 1920x1080 screen.
class InterfaceLayoutCheckTest : public engine::TestWorld {
protected:
    // Registered before any Build, since the JSON names the UI components by type.
    InterfaceLayoutCheckTest() { engine::RegisterUiTypes(); }

    // With anchors and pivot at 0, x and y place the widget's minimum corner from its parent's: a
    // button at 20, 20 on a hint at 100, 100 starts at 120, 120. Text in more goes inside the
    // component list and must begin with a comma; children are joined by commas without a leading
    // one.
    static std::string Widget(const std::string& name, float x, float y, float w, float h,
                              const std::string& more = "", const std::string& children = "") {
        return R"({"name": ")" + name +
               R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], )"
               R"("pivot": [0, 0], "anchoredPosition": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) +
               ", " + std::to_string(h) + "]}" + more + R"(], "children": [)" + children + "]}";
    }
    static std::string Button(const std::string& name, float x, float y, float w = 200, float h = 100) {
        return Widget(name, x, y, w, h, R"(, {"type": "Image"}, {"type": "Button"})");
    }
    // The alpha decides the outcome: over a control it is compared with OPAQUE, or with SHADE when
    // the panel fills the screen.
    static std::string Panel(const std::string& name, float x, float y, float w, float h, float alpha) {
        return Widget(name, x, y, w, h,
                      R"(, {"type": "Image", "color": [0, 0, 0, )" + std::to_string(alpha) + "]}");
    }
    // The root is named Canvas, so reported paths begin with "Canvas/" and the tests can find the
    // object to destroy.
    std::vector<std::string> Problems(const std::string& widgets) {
        Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + widgets + "]}");
        return LayoutProblems(GetWorld(), {1920.0f, 1080.0f});
    }
};

TEST_F(InterfaceLayoutCheckTest, EachFaultIsFoundAndNamed) {
    struct Case {
        const char* fault;
        std::string widgets;
        const char* expected;
    };
    // Sizes are chosen so that one rule fires per case. Button A spans x 100 to 300 and y 100 to
    // 200, so B at 250, 150 shares 50x50 pixels with it, and a panel from x 200 covers its right
    // half. The two hints share a 100x100 corner at 600, 300 that touches neither button.
    const Case cases[] = {
        {"two buttons overlap", Button("A", 100, 100) + "," + Button("B", 250, 150), "Canvas/A"},
        {"a button half under a panel", Button("A", 100, 100) + "," + Panel("P", 200, 0, 400, 400, 1.0f),
         "is partly under Canvas/P"},
        {"a button showing through a panel", Button("A", 100, 100) + "," + Panel("P", 0, 0, 800, 800, 0.9f),
         "shows through Canvas/P"},
        {"a text too long for its box",
         Widget("Label", 100, 100, 60, 20,
                R"(, {"type": "Text", "text": "a caption far too long", "fontSize": 36})"),
         "runs out of its box"},
        {"a button off the screen", Button("A", 1800, 100), "partly off the screen"},
        {"two hints over each other",
         Widget("H1", 100, 100, 600, 300, R"(, {"type": "Image"})", Button("A", 20, 20)) + "," +
             Widget("H2", 600, 300, 600, 300, R"(, {"type": "Image"})", Button("B", 300, 150)),
         "lie partly over each other"},
        {"a button over a hint it is no part of",
         Widget("Hint", 100, 100, 600, 300, R"(, {"type": "Image"})", Button("GotIt", 20, 20)) + "," +
             Button("Other", 400, 200),
         "Canvas/Other (400, 200 200x100) lies over Canvas/Hint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::vector<std::string> problems = Problems(c.widgets);
        // Exactly one problem: a fault reported twice, or one that sets off a second rule, fails
        // too. The assertion also guards the index below.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        // Without this the widgets of one case would still be collected in the next. A frame is
        // stepped before another canvas of the same name is built.
        GetWorld().Destroy(*GetWorld().FindByPath("Canvas"));
        StepFrames(1);
    }
}

TEST_F(InterfaceLayoutCheckTest, WhatIsMeantToBeThereIsNoFault) {
    struct Case {
        const char* look;
        std::string widgets;
    };
    // Several cases sit close to a rule. The buttons side by side meet at x 300 and share no area,
    // the shade's 0.6 passes because it fills the screen, and the panel of 0.5 is drawn before its
    // own button, so it cannot cover it. The look area has no image, so it is neither drawn nor a
    // control.
    const Case cases[] = {
        {"buttons side by side", Button("A", 100, 100) + "," + Button("B", 300, 100)},
        {"a button hidden by an opaque panel",
         Button("A", 100, 100) + "," + Panel("P", 0, 0, 800, 800, 1.0f)},
        {"controls dimmed by a shade over the screen",
         Button("A", 100, 100) + "," + Panel("Shade", 0, 0, 1920, 1080, 0.6f)},
        {"a button on its own panel",
         Widget("P", 0, 0, 800, 800, R"(, {"type": "Image", "color": [0, 0, 0, 0.5]})",
                Button("A", 100, 100))},
        {"a caption that fits",
         Widget("Label", 100, 100, 400, 60, R"(, {"type": "Text", "text": "Buy", "fontSize": 36})")},
        {"an undrawn look area over everything",
         Button("A", 100, 100) + "," + Widget("Look", 0, 0, 1920, 1080, R"(, {"type": "TouchArea"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        const std::vector<std::string> problems = Problems(c.widgets);
        // An expectation is enough here, as nothing is read from the list, and the remaining cases
        // still run.
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        GetWorld().Destroy(*GetWorld().FindByPath("Canvas"));
        StepFrames(1);
    }
}

// A world label where a widget is drawn (the renderer leaves such labels out; this is what the check finds
// should one be drawn there).
TEST_F(InterfaceLayoutCheckTest, AWorldLabelUnderAWidgetIsFoundAndOneClearOfThemIsNot) {
    // The shade lies over both labels but fills the screen, so it must not count; the bar spans x
    // 1400 to 1800 and y 200 to 400.
    Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
          Panel("SpeedBar", 1400, 200, 400, 200, 0.8f) + "," + Panel("Shade", 0, 0, 1920, 1080, 0.5f) + "]}");
    // Placed at 1450, 250, within the bar, while the other label at 900, 500 is well to its left.
    const engine::ScreenLabel under{
        "Asking price\n4200", {1450.0f, 250.0f}, engine::Color::White(), 28.0f, 9.0f};
    const engine::ScreenLabel clear{
        "Asking price\n3300", {900.0f, 500.0f}, engine::Color::White(), 28.0f, 5.0f};
    const std::vector<std::string> problems =
        WorldLabelProblems(GetWorld(), {1920.0f, 1080.0f}, {under, clear});
    // A single problem shows both that the clear label passed and that the shade was ignored.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("world label \"Asking price\n4200\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("lies under Canvas/SpeedBar"), std::string::npos) << problems[0];
}

} // namespace
