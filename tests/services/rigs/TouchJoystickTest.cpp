/*
 * Presses and drags the shipped on-screen stick by touch and by mouse, and checks the reading and
 * the place of its knob. Offsets go in as screen pixels with y down, and Value() comes out with y
 * up and a length of at most 1. The parameterized test covers the mapping, and
 * TouchJoystickPressTest covers where a press starts, hiding in mid-drag and a stick with no
 * TouchArea.
 */
#include "services/rigs/TouchJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TouchArea.h"
#include "tests/services/rigs/RigTestWorld.h"

#include <gtest/gtest.h>
#include <ostream>

using engine::PointerButton;
using engine::TouchPhase;
using engine::Vec2;

namespace {

struct StickCase {
    const char* what;
    // Screen pixels from the stick's centre (y down).
    Vec2 offset;
    // The expected reading, y up. 75 pixels of 150 is 0.5, which gives 0.4 / 0.9 = 0.444; (10, -5)
    // is 11.2 pixels or 0.075, under the dead zone, so 0; a full corner is longer than 1 and is
    // cut to length 1, 0.7071 on each axis.
    Vec2 value;
};

void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.what;
}

class TouchJoystickTest : public RigTestWorld, public ::testing::WithParamInterface<StickCase> {
protected:
    void SetUp() override {
        WalkingControlsOnScreen();
        stick = GetWorld().FindByPath("HUD/WalkingControls/MoveStick")->GetComponent<TouchJoystick>();
        centre = CentreOf("HUD/WalkingControls/MoveStick");
    }
    TouchJoystick* stick = nullptr;
    Vec2 centre{0.0f};
};

TEST_P(TouchJoystickTest, ReadsTheFingersOffsetFromTheCentre) {
    // A press on the exact centre must read zero, so what is read later comes from the drag alone.
    Touch(1, centre, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(stick->Value(), Vec2(0.0f));
    Touch(1, centre + GetParam().offset, TouchPhase::Moved);
    StepFrames(1);
    EXPECT_NEAR(stick->Value().x, GetParam().value.x, 1e-4f);
    EXPECT_NEAR(stick->Value().y, GetParam().value.y, 1e-4f);
    // The knob shows the reading, in reference pixels with y down.
    const auto* knob = stick->handle.Get();
    ASSERT_NE(knob, nullptr);
    EXPECT_NEAR(knob->anchoredPosition.x, GetParam().value.x * STICK_RANGE, 1e-2f);
    EXPECT_NEAR(knob->anchoredPosition.y, -GetParam().value.y * STICK_RANGE, 1e-2f);

    // Lifted at the far offset, not at the centre, so the zero that follows comes from the
    // release.
    Touch(1, centre + GetParam().offset, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(stick->Value(), Vec2(0.0f));
    EXPECT_EQ(knob->anchoredPosition, Vec2(0.0f));
}

// Range 150 pixels, dead zone 0.1: a reading of length r maps to (r - 0.1) / 0.9, at most 1.
INSTANTIATE_TEST_SUITE_P(
    Offsets, TouchJoystickTest,
    ::testing::Values(StickCase{"full up is forward", {0.0f, -150.0f}, {0.0f, 1.0f}},
                      StickCase{"half right", {75.0f, 0.0f}, {0.4f / 0.9f, 0.0f}},
                      StickCase{"inside the dead zone", {10.0f, -5.0f}, {0.0f, 0.0f}},
                      StickCase{"far beyond the rim is clamped", {600.0f, 0.0f}, {1.0f, 0.0f}},
                      StickCase{"down and left", {-150.0f, 150.0f}, {-0.70710678f, -0.70710678f}}));

class TouchJoystickPressTest : public RigTestWorld {};

TEST_F(TouchJoystickPressTest, TheMouseWorksItTooAndAPressElsewhereDoesNot) {
    WalkingControlsOnScreen();
    auto* stick = GetWorld().FindByPath("HUD/WalkingControls/MoveStick")->GetComponent<TouchJoystick>();
    const Vec2 centre = CentreOf("HUD/WalkingControls/MoveStick");

    // The press starts 400 pixels above the centre and slides onto the stick with the button down;
    // a stick belongs only to a press that began on it.
    In().InjectPointer(centre + Vec2(0.0f, -400.0f));
    In().InjectPointerButton(PointerButton::Left, true);
    StepFrames(1);
    In().InjectPointer(centre);
    StepFrames(1);
    EXPECT_FALSE(stick->IsHeld());
    // Without this release the next press would be no new press.
    In().InjectPointerButton(PointerButton::Left, false);
    StepFrames(1);

    In().InjectPointer(centre);
    In().InjectPointerButton(PointerButton::Left, true);
    StepFrames(1);
    In().InjectPointer(centre + Vec2(150.0f, 0.0f));
    StepFrames(1);
    EXPECT_NEAR(stick->Value().x, 1.0f, 1e-4f);
    // Hidden mid-drag, it lets go and reads nothing when shown again.
    stick->GetGameObject().SetActive(false);
    // The mouse button is still down and off-centre, so a zero reading shows that the old drag is
    // not taken up again.
    stick->GetGameObject().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(stick->Value(), Vec2(0.0f));
}

TEST_F(TouchJoystickPressTest, WithoutATouchAreaItSaysSoAndReadsNothing) {
    // Must exist before the component is added, since the message is expected as soon as
    // AddComponent returns.
    engine::LogCapture log;
    engine::GameObject& canvas = CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& bare = CreateObject("Stick", &canvas);
    bare.AddComponent<engine::RectTransform>();
    auto* stick = bare.AddComponent<TouchJoystick>();
    EXPECT_TRUE(log.Contains("needs a TouchArea"));
    Touch(1, CentreOf("HUD/Stick"), TouchPhase::Began);
    StepFrames(2);
    EXPECT_EQ(stick->Value(), Vec2(0.0f));
}

} // namespace
