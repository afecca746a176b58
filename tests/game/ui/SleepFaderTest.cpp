/*
 * Steps a sleep overlay through simulated frames and checks what runs off its clock: when the skip
 * button appears, how the base alpha in blinkColor darkens in steps, and how the image alpha
 * pulses about that base. The tests build the overlay from JSON and read its fields between
 * frames. Whether an ad is ready comes from callbacks installed through AdRequests, which sit
 * outside the test world, so a test that needs an ad installs them before it steps.
 */
#include "game/ui/SleepFader.h"

#include "engine/ui/Image.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/AdRequests.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A step adds about a quarter, not exactly one, so alphas are compared within 0.02, far less than
// a step of 0.25 or the pulse of 0.15.
constexpr float ALPHA_TOLERANCE = 0.02f;

// The overlay over a clear start towards opaque black, in 0.02 s frames. With speed 0 the pulse stays at its
// lower end, so the image shows the base alpha less 0.15 (never below clear).
class SleepFaderTest : public UtilTestWorld {
protected:
    SleepFaderTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
    }
    void TearDown() override {
        UtilTestWorld::TearDown();
        // Install is static, so the callbacks would outlive this world; an empty set keeps the
        // next test from finding an ad.
        AdRequests::Install({});
    }

    // Skip is built first and inactive, so it exists when the overlay refers to it, and seeing it
    // active later means it was shown.
    SleepFader& Overlay(float timeConstant, float speed = 0.0f) {
        Build(R"({"name": "Skip", "active": false})");
        engine::GameObject& object = Build(R"({"name": "Overlay", "components": [
            {"type": "Image"},
            {"type": "SleepFader", "skipBtn": "Skip", "fader": "Overlay:Image", "speed": )" +
                                           std::to_string(speed) + R"(, "timeToReachEndingColor": )" +
                                           std::to_string(timeConstant) + R"(,
             "startingColor": [0, 0, 0, 0], "endingColor": [0, 0, 0, 1]}]})");
        return *object.GetComponent<SleepFader>();
    }
    bool SkipShown() { return GetWorld().FindByPath("Skip")->ActiveSelf(); }
    // Frames until the skip button shows, or none within the limit.
    std::optional<int> FramesUntilSkip(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            if (SkipShown()) {
                return frame;
            }
        }
        return std::nullopt;
    }
};

TEST_F(SleepFaderTest, WithFourSecondsTheButtonComesAtFourAndTheAlphaStepsByAQuarterUntilSixteen) {
    AdRequests::Install({{}, {}, [] { return true; }});
    SleepFader& overlay = Overlay(4.0f);
    std::optional<int> skipFrame;
    std::vector<int> stepFrames;
    std::vector<float> alphas;
    // 1000 frames are 20 s, 4 s past the expected end of the fade, so a fifth step would be
    // recorded and break the count of four.
    for (int frame = 1; frame <= 1000; ++frame) {
        const float before = overlay.blinkColor.a;
        StepFrames(1);
        if (!skipFrame && SkipShown()) {
            skipFrame = frame;
        }
        // The exact comparison is deliberate: between steps the base alpha has to stay bit for bit
        // the same, or extra entries would land in stepFrames.
        if (overlay.blinkColor.a != before) {
            stepFrames.push_back(frame);
            alphas.push_back(overlay.blinkColor.a);
        }
    }
    ASSERT_TRUE(skipFrame);
    EXPECT_NEAR(*skipFrame, 200, 1) << "4 s of 0.02 s frames";
    ASSERT_EQ(stepFrames.size(), 4u) << "four steps of about a quarter reach the ending alpha";
    for (size_t i = 0; i < stepFrames.size(); ++i) {
        // The allowance grows with the step number because a step that comes a frame late delays
        // those after it: the third may lie 6 frames either side of 600.
        EXPECT_NEAR(stepFrames[i], 200 * static_cast<int>(i + 1), 2 * static_cast<int>(i + 1))
            << "step " << i;
        EXPECT_NEAR(alphas[i], 0.25f * static_cast<float>(i + 1), ALPHA_TOLERANCE) << "step " << i;
    }
    EXPECT_GE(overlay.timer, 4.0f) << "the fade phase ended after T * T = 16 s";
    EXPECT_NEAR(overlay.fader->color.a, alphas.back() - SleepFader::PULSE_AMPLITUDE, 1e-5f);
}

TEST_F(SleepFaderTest, WithATimeConstantOfOneOrLessTheButtonNeverShows) {
    AdRequests::Install({{}, {}, [] { return true; }});
    // T * T is 1 s and 0.25 s here, so the fade phase is over no later than T, the moment the
    // button would be due.
    for (const float timeConstant : {1.0f, 0.5f}) {
        SleepFader& overlay = Overlay(timeConstant);
        EXPECT_FALSE(FramesUntilSkip(500)) << "T = " << timeConstant;
        EXPECT_GE(overlay.timer, timeConstant);
        // Both objects go before the next round, which builds new ones under the same names.
        GetWorld().Destroy(overlay.GetGameObject());
        GetWorld().Destroy(*GetWorld().FindByPath("Skip"));
        StepFrames(1);
    }
}

TEST_F(SleepFaderTest, WithoutAnAdTheButtonStaysHiddenAndAnAdThatGoesDoesNotHideIt) {
    Overlay(4.0f);
    EXPECT_FALSE(FramesUntilSkip(400)) << "no ad manager: nothing to pay for a skip";

    AdRequests::Install({{}, {}, [] { return false; }});
    SleepFader& later = Overlay(4.0f);
    // 5 s is past the 4 s at which the button is due, so the missing ad is what holds it back.
    StepSeconds(5.0);
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(later.isAdAvailable);
    AdRequests::Install({{}, {}, [] { return true; }});
    StepFrames(1);
    EXPECT_TRUE(SkipShown()) << "shown in the first frame an ad is ready";
    AdRequests::Install({{}, {}, [] { return false; }});
    StepFrames(1);
    EXPECT_TRUE(SkipShown()) << "once shown, the overlay never hides it";
}

TEST_F(SleepFaderTest, ThePulseSwingsWithinPointOneFiveOfTheBaseAndNeverPastTheEndingAlpha) {
    SleepFader& overlay = Overlay(4.0f, 1.0f);
    // 16.5 s lies beyond the end of the fade at 16 s, so the base stands still while the swing is
    // sampled for 3 s.
    StepSeconds(16.5);
    const float base = overlay.blinkColor.a;
    ASSERT_GE(base, 1.0f - ALPHA_TOLERANCE);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        StepFrames(1);
        lowest = std::min(lowest, overlay.fader->color.a);
        highest = std::max(highest, overlay.fader->color.a);
    }
    // With a base near 1 the lower end is near 0.85; the upper end would be 1.15 and is cut to 1.
    EXPECT_NEAR(lowest, base - SleepFader::PULSE_AMPLITUDE, ALPHA_TOLERANCE);
    EXPECT_NEAR(highest, overlay.endingColor.a, ALPHA_TOLERANCE) << "capped by the ending alpha";
}

TEST_F(SleepFaderTest, SkippingHidesItAndASecondShowingOnlyPulsesAboutTheStartingAlpha) {
    AdRequests::Install({{}, {}, [] { return true; }});
    SleepFader& overlay = Overlay(4.0f, 1.0f);
    StepSeconds(17.0);
    overlay.SkipSleep();
    EXPECT_TRUE(overlay.isSkiped);
    EXPECT_FALSE(overlay.GetGameObject().ActiveSelf());

    // Hidden by hand, so that its state at the end tells whether the second showing offered it
    // again.
    GetWorld().FindByPath("Skip")->SetActive(false);
    overlay.GetGameObject().SetActive(true);
    EXPECT_FALSE(overlay.isSkiped);
    EXPECT_EQ(overlay.blinkColor.a, 0.0f) << "back to the starting colour";
    float highest = 0.0f;
    // 500 frames are 10 s, more than twice the 4 s a first showing takes to its first step and its
    // button, so a restarted fade would be noticed.
    for (int frame = 0; frame < 500; ++frame) {
        StepFrames(1);
        highest = std::max(highest, overlay.fader->color.a);
    }
    EXPECT_EQ(overlay.blinkColor.a, 0.0f) << "the fade phase is over: no darkening step";
    EXPECT_NEAR(highest, SleepFader::PULSE_AMPLITUDE, ALPHA_TOLERANCE);
    EXPECT_FALSE(SkipShown()) << "nor is the button offered again";
}

} // namespace
