/*
 * Drives a loading screen through simulated time: pictures and their captions take turns while a
 * bar fills, and two seconds after the bar is full a consent screen takes its place. BuildScreen
 * writes the scene as JSON text for a given number of pictures, and small readers look objects up
 * by path to tell what is showing. The tests run it with four pictures, one and none.
 */
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/GameFrontendTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class FirstTimeLoadingTest : public engine::TestWorld {
protected:
    FirstTimeLoadingTest() { RegisterGameFrontendTypes(); }

    // A loading screen of `pictures` pictures with a caption each, and a consent screen that waits.
    void BuildScreen(int pictures, float loadingTime) {
        // Three lists grow together, so entry i of each belongs to the same picture. For two
        // pictures `list` becomes "Screen/Shots/Shot0", "Screen/Shots/Shot1".
        std::string shots;
        std::string list;
        std::string captions;
        for (int i = 0; i < pictures; ++i) {
            shots += R"({"name": "Shot)" + std::to_string(i) + R"(", "active": false},)";
            list += std::string(i ? ", " : "") + "\"Screen/Shots/Shot" + std::to_string(i) + "\"";
            captions += std::string(i ? ", " : "") + "\"Caption " + std::to_string(i) + "\"";
        }
        // Each shot is written with a comma after it, and JSON allows none after the last. Without
        // pictures there is nothing to remove, and pop_back on an empty string is undefined.
        if (!shots.empty()) {
            shots.pop_back();
        }
        // The consent screen stands outside Screen, so it can be up once Screen has been switched
        // off.
        Build(R"({"name": "Consent", "active": false})");
        Build(R"({"name": "Screen", "children": [
            {"name": "Shots", "children": [)" +
              shots + R"(]},
            {"name": "Caption", "components": [{"type": "Text"}]},
            {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Horizontal"}]},
            {"name": "Loader", "components": [{"type": "FirstTimeLoading", "privacyPolicyCanvas": "Consent",
                "screenshots": [)" +
              list + R"(], "loadingBarTexts": [)" + captions + R"(],
                "loadingText": "Screen/Caption", "loadingBar": "Screen/Bar", "loadingTime": )" +
              std::to_string(loadingTime) + "}]}]}");
    }
    // Gives the indexes of the active pictures in rising order. `pictures` must not exceed the
    // number built, since the object found is used without a null check.
    std::vector<int> ShotsUp(int pictures) {
        std::vector<int> up;
        for (int i = 0; i < pictures; ++i) {
            if (GetWorld().FindByPath("Screen/Shots/Shot" + std::to_string(i))->ActiveSelf()) {
                up.push_back(i);
            }
        }
        return up;
    }
    float Fill() { return GetWorld().FindByPath("Screen/Bar")->GetComponent<engine::Image>()->FillAmount(); }
    std::string Caption() {
        return GetWorld().FindByPath("Screen/Caption")->GetComponent<engine::Text>()->text;
    }
    bool ConsentUp() { return GetWorld().FindByPath("Consent")->ActiveSelf(); }
    bool ScreenUp() { return GetWorld().FindByPath("Screen")->ActiveSelf(); }
};

TEST_F(FirstTimeLoadingTest, FourPicturesShareTheBarAndTheConsentScreenFollowsTwoSecondsAfterIt) {
    SetFrameTime(0.1);
    BuildScreen(4, 10.0f);
    StepFrames(1);
    EXPECT_EQ(ShotsUp(4), std::vector<int>{0});
    EXPECT_EQ(Caption(), "Caption 0");

    // Ten seconds over four pictures is 2.5 s each, so the changes fall near 2.5, 5 and 7.5 s. The
    // moments checked keep some frames away from those edges.
    const struct {
        double at;
        std::vector<int> up;
        const char* caption;
    } timeline[] = {{2.3, {0}, "Caption 0"},
                    {2.9, {1}, "Caption 1"},
                    {5.4, {2}, "Caption 2"},
                    {7.9, {3}, "Caption 3"},
                    {9.8, {3}, "Caption 3"}};
    // One frame of 0.1 s has already run.
    double now = 0.1;
    for (const auto& moment : timeline) {
        // The frames actually run are counted, not the time asked for, so `now` stays in step with
        // the world when a wait is not a whole number of frames.
        now += StepSeconds(moment.at - now) * FrameTime();
        EXPECT_EQ(ShotsUp(4), moment.up) << "at " << moment.at;
        EXPECT_EQ(Caption(), moment.caption) << "at " << moment.at;
        EXPECT_LT(Fill(), 1.0f) << "at " << moment.at;
        EXPECT_NEAR(Fill(), now / 10.0, 0.02) << "at " << moment.at;
    }
    StepSeconds(10.05 - now);
    EXPECT_FLOAT_EQ(Fill(), 1.0f) << "full on the first frame at or after 10 s";
    EXPECT_FALSE(ConsentUp());

    StepSeconds(1.8);
    EXPECT_FALSE(ConsentUp()) << "two seconds after the bar is full, not sooner";
    // 1.8 s and 0.4 s make 2.2 s since the bar filled, so the two-second wait ends between the two
    // checks.
    StepSeconds(0.4);
    EXPECT_TRUE(ConsentUp());
    EXPECT_FALSE(ScreenUp()) << "the whole loading screen goes";
    // ShotsUp reads each picture's own active flag, which stays set although its parent screen is
    // now off.
    EXPECT_EQ(ShotsUp(4), std::vector<int>{3}) << "the last picture is still up inside it";
}

TEST_F(FirstTimeLoadingTest, ASinglePictureStaysUpForTheWholeBar) {
    BuildScreen(1, 3.0f);
    StepSeconds(2.9);
    EXPECT_EQ(ShotsUp(1), std::vector<int>{0});
    // 5.4 s in all, past the 3 s bar and the 2 s wait.
    StepSeconds(2.5);
    EXPECT_TRUE(ConsentUp());
}

TEST_F(FirstTimeLoadingTest, WithoutPicturesTheBarAndTheConsentScreenStillCome) {
    BuildScreen(0, 2.0f);
    // The 2 s bar and the 2 s wait end at 4 s, just before this check.
    StepSeconds(4.2);
    EXPECT_TRUE(ConsentUp());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

} // namespace
