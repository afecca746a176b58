/*
 * Drives the Input system of a test world by injecting raw events and stepping whole frames, then
 * reads back keys, typed text, the pointer and touches. Injected events wait until StepFrames runs
 * the input phase, so the tests inject, step and then query. Down and up edges, text and mouse
 * delta last for a single frame and have to be read before the next step. Screen size needs no
 * step, and the key name table is checked without a world.
 */
#include "engine/input/Input.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public TestWorld {
public:
    Input& In() { return GetWorld().System<Input>(); }
};

// Reads the input the way game components do, in their every-frame call.
class KeyWatcher : public Component {
public:
    bool sawDown = false;

protected:
    void OnFrame() override { sawDown = sawDown || GetWorld().System<Input>().GetKeyDown(KeyCode::Home); }
};

TEST_F(InputTest, KeyGoesDownIsHeldAndComesUpInSeparateFrames) {
    In().InjectKeyDown(KeyCode::Space);
    EXPECT_FALSE(In().GetKey(KeyCode::Space)) << "injected events wait for the input phase";
    StepFrames(1);
    EXPECT_TRUE(In().GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(In().GetKey(KeyCode::Space));
    EXPECT_TRUE(In().AnyKeyDown());
    StepFrames(1);
    EXPECT_FALSE(In().GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(In().GetKey(KeyCode::Space));
    In().InjectKeyUp(KeyCode::Space);
    StepFrames(1);
    EXPECT_TRUE(In().GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(In().GetKey(KeyCode::Space));
    // No event is injected for this step, so the up edge has to clear by itself.
    StepFrames(1);
    EXPECT_FALSE(In().GetKeyUp(KeyCode::Space));
}

// Both events reach the same input phase, so the two edges are set while the held state ends as
// false. Game code that polls only GetKey would miss such a tap.
TEST_F(InputTest, TapInsideOneFrameReadsAsDownAndUp) {
    In().InjectKeyDown(KeyCode::Menu);
    In().InjectKeyUp(KeyCode::Menu);
    StepFrames(1);
    EXPECT_TRUE(In().GetKeyDown(KeyCode::Menu));
    EXPECT_TRUE(In().GetKeyUp(KeyCode::Menu));
    EXPECT_FALSE(In().GetKey(KeyCode::Menu));
}

TEST_F(InputTest, RepeatsOfAHeldKeyAndStrayReleasesChangeNothing) {
    In().InjectKeyDown(KeyCode::W);
    StepFrames(1);
    // W is already held, so a second down event must not raise a new down edge. S was never down,
    // so its release must not raise an up edge.
    In().InjectKeyDown(KeyCode::W);
    In().InjectKeyUp(KeyCode::S);
    StepFrames(1);
    EXPECT_FALSE(In().GetKeyDown(KeyCode::W));
    EXPECT_TRUE(In().GetKey(KeyCode::W));
    EXPECT_FALSE(In().GetKeyUp(KeyCode::S));
}

TEST_F(InputTest, ComponentsSeeTheFramesInputInTheirEveryFrameCall) {
    auto* watcher = CreateObject("Watcher").AddComponent<KeyWatcher>();
    StepFrames(1);
    In().InjectKeyDown(KeyCode::Home);
    StepFrames(1);
    // A down edge lasts one frame and only one step follows the injection, so this holds only if
    // the input phase runs before OnFrame within that step.
    EXPECT_TRUE(watcher->sawDown);
}

TEST_F(InputTest, UnknownKeyCodeIsIgnoredWithALogLine) {
    LogCapture log;
    In().InjectKeyDown(static_cast<KeyCode>(KEY_CODE_COUNT + 5));
    StepFrames(1);
    EXPECT_FALSE(In().AnyKeyDown());
    EXPECT_TRUE(log.Contains("not a known key"));
}

TEST_F(InputTest, TypedTextLastsOneFrameAndIsCleaned) {
    LogCapture log;
    In().InjectText("ab\n\x01");
    // C3 A9 is one two-byte character, while FF can never occur in UTF-8. The newline and the 01
    // byte of the first call are dropped as well, and the rest of both calls is joined in order.
    In().InjectText("\xC3\xA9\xFF");
    StepFrames(1);
    EXPECT_EQ(In().TextThisFrame(), "ab\xC3\xA9");
    EXPECT_TRUE(log.Contains("not printable UTF-8"));
    StepFrames(1);
    EXPECT_EQ(In().TextThisFrame(), "");
}

TEST_F(InputTest, PointerMovesAddUpToTheMouseDelta) {
    In().InjectPointer({100.0f, 100.0f});
    StepFrames(1);
    In().InjectPointer({110.0f, 95.0f});
    In().InjectPointer({130.0f, 90.0f});
    In().InjectMouseDelta({1.0f, 2.0f});
    // Absolute moves and relative motion add up: x is 10 + 20 + 1 = 31 and y is -5 - 5 + 2 = -8.
    // The relative part leaves the pointer position at the last injected point.
    StepFrames(1);
    EXPECT_EQ(In().PointerPosition(), Vec2(130.0f, 90.0f));
    EXPECT_EQ(In().MouseDelta(), Vec2(31.0f, -8.0f));
    StepFrames(1);
    EXPECT_EQ(In().MouseDelta(), Vec2(0.0f));
}

TEST_F(InputTest, PointerButtonRemembersWhereItWentDown) {
    In().InjectPointer({10.0f, 20.0f});
    In().InjectPointerButton(PointerButton::Left, true);
    // This move follows the press within the same frame. The down position must be taken when the
    // press is handled, since the frame's final pointer would give (50, 60).
    In().InjectPointer({50.0f, 60.0f});
    StepFrames(1);
    EXPECT_TRUE(In().GetPointerButtonDown(PointerButton::Left));
    EXPECT_EQ(In().PointerDownPosition(PointerButton::Left), Vec2(10.0f, 20.0f));
    In().InjectPointerButton(PointerButton::Left, false);
    StepFrames(1);
    EXPECT_TRUE(In().GetPointerButtonUp(PointerButton::Left));
    EXPECT_FALSE(In().GetPointerButton(PointerButton::Left));
    EXPECT_FALSE(In().GetPointerButton(PointerButton::Right));
}

TEST_F(InputTest, TouchRunsThroughItsPhasesAndLeavesAfterEnding) {
    In().InjectTouch(7, {10.0f, 10.0f}, TouchPhase::Began);
    StepFrames(1);
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_NE(In().FindTouch(7), nullptr);
    EXPECT_EQ(In().FindTouch(7)->phase, TouchPhase::Began);
    In().InjectTouch(7, {15.0f, 12.0f}, TouchPhase::Moved);
    StepFrames(1);
    EXPECT_EQ(*In().FindTouch(7), (Touch{7, {15.0f, 12.0f}, {5.0f, 2.0f}, TouchPhase::Moved}));
    // Without a new event the finger stays listed as Stationary and its delta falls from (5, 2) to
    // zero.
    StepFrames(1);
    EXPECT_EQ(*In().FindTouch(7), (Touch{7, {15.0f, 12.0f}, {0.0f, 0.0f}, TouchPhase::Stationary}));
    In().InjectTouch(7, {15.0f, 12.0f}, TouchPhase::Ended);
    StepFrames(1);
    // An ended touch is still listed for this one frame so that readers can see the end; the
    // following step removes it.
    EXPECT_EQ(In().FindTouch(7)->phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(In().FindTouch(7), nullptr);
}

TEST_F(InputTest, ASecondChangeOfOneFingerWaitsForTheNextFrame) {
    In().InjectTouch(1, {0.0f, 0.0f}, TouchPhase::Began);
    In().InjectTouch(2, {5.0f, 5.0f}, TouchPhase::Began);
    In().InjectTouch(1, {0.0f, 0.0f}, TouchPhase::Ended);
    StepFrames(1);
    ASSERT_EQ(In().Touches().size(), 2u);
    EXPECT_EQ(In().FindTouch(1)->phase, TouchPhase::Began) << "a tap must not lose its beginning";
    // The held-back end of finger 1 arrives now, without another injection. Finger 2 had no second
    // change and simply becomes Stationary.
    StepFrames(1);
    EXPECT_EQ(In().FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(In().FindTouch(2)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, AFingerThatNeverBeganIsIgnored) {
    In().InjectTouch(3, {1.0f, 1.0f}, TouchPhase::Moved);
    In().InjectTouch(4, {1.0f, 1.0f}, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_TRUE(In().Touches().empty());
}

TEST_F(InputTest, ScreenWithoutAreaIsRefused) {
    In().SetScreenSize({1280.0f, 720.0f});
    In().SetScreenSize({0.0f, 720.0f});
    EXPECT_EQ(In().ScreenSize(), Vec2(1280.0f, 720.0f));
}

TEST(KeyNameTest, EveryKeyFindsItselfByNameInAnyCase) {
    for (const auto& [key, name] : KeyNames()) {
        EXPECT_EQ(KeyName(key), name);
        std::string lower(name);
        for (char& c : lower) {
            // std::tolower is undefined for negative values other than EOF, hence the cast through
            // unsigned char.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(KeyFromName(lower), key) << name;
    }
    // The loop visits only listed keys, so a key missing from the table would show up only in this
    // count.
    EXPECT_EQ(KeyNames().size(), static_cast<size_t>(KEY_CODE_COUNT));
    EXPECT_EQ(KeyFromName("Hyper"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

} // namespace
} // namespace engine
