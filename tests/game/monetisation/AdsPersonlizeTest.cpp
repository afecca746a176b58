/*
 * Runs the consent and rating screen through simulated launches and checks what the player sees,
 * what is stored and when the menu scene loads. The preference store carries state from one launch
 * to the next, so a test reaches a later launch by calling Launch() again or by writing the keys
 * an earlier launch would have left. Player choices are made by calling the component's methods
 * directly, and stepping time then carries the screen through its loading delay. Timed checks come
 * in pairs, one just before the expected moment and one just after it.
 */
#include "game/monetisation/AdsPersonlize.h"

#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/monetisation/GameMonetisationTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The start screen in a build of two scenes, the start screen and a menu whose object names it. Each launch
// is a new process: the store carries over, the in-process flag does not.
class AdsPersonlizeTest : public engine::TestWorld {
protected:
    AdsPersonlizeTest() {
        RegisterGameMonetisationTypes();
        // The flag is static and outlives the test's world, so it is cleared both here and in
        // TearDown to keep one test from deciding the next.
        AdsPersonlize::mainMenuCallingCounterl = false;
        assets_.Write("scenes/build.json", R"({"scenes": ["Start", "Menu"]})");
        assets_.Write("scenes/Menu.json", R"({"objects": [{"name": "InMenu"}]})");
    }
    void TearDown() override {
        engine::TestWorld::TearDown();
        AdsPersonlize::mainMenuCallingCounterl = false;
    }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }

    // Clears the previous scene, resets the flag, builds the screen again and runs one frame so
    // that its start decision has been made on return. The reference belongs to the current scene,
    // so one from an earlier launch must not be used after the next call.
    AdsPersonlize& Launch() {
        GetWorld().ClearScene();
        AdsPersonlize::mainMenuCallingCounterl = false;
        std::string stars;
        std::string starPaths;
        // Builds two JSON lists in step: the star objects, and their paths for the component,
        // "Screen/RateUs/Star1" to "Screen/RateUs/Star5". The comma goes before each entry but the
        // first. The stars start grey so that a yellow one must have been coloured by the rating.
        for (int i = 1; i <= 5; ++i) {
            stars +=
                std::string(i > 1 ? "," : "") + R"({"name": "Star)" + std::to_string(i) +
                R"(", "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Button"}]})";
            starPaths += std::string(i > 1 ? "," : "") + "\"Screen/RateUs/Star" + std::to_string(i) + "\"";
        }
        // The consent panel, rating panel and loading bar all start inactive, so whichever is seen
        // later was opened by the component. Inside the consent panel the "Off" and "Decline"
        // parts start active, which matches the non-personalised default.
        engine::GameObject& screen = Build(R"({"name": "Screen", "components": [{"type": "AdsPersonlize",
            "rateUsPanel": "Screen/RateUs", "rateUsSTarBtnz": [)" +
                                           starPaths + R"(],
            "thankxForFeedBackText": "Screen/RateUs/Thanks", "gameTitle": "Moto",
            "AdPanel": "Screen/AdPanel", "Personlisedbar": "Screen/AdPanel/On", "Unpersonlisedbar": "Screen/AdPanel/Off",
            "AcceptText": "Screen/AdPanel/Accept", "DeclineText": "Screen/AdPanel/Decline",
            "continueBg": "Screen/AdPanel/Continue", "continueBgGenuineClr": [0, 0.5, 0, 1],
            "loadingBar": "Screen/LoadingBar"}],
          "children": [
            {"name": "AdPanel", "active": false, "children": [{"name": "On", "active": false}, {"name": "Off"},
               {"name": "Accept", "active": false}, {"name": "Decline"},
               {"name": "Continue", "components": [{"type": "Image"}]}]},
            {"name": "RateUs", "active": false, "children": [)" +
                                           stars + R"(, {"name": "Thanks", "active": false}]},
            {"name": "LoadingBar", "active": false}]})");
        StepFrames(1);
        return *screen.GetComponent<AdsPersonlize>();
    }
    // A path that finds nothing counts as not shown, so a false result does not prove that the
    // object exists.
    bool Shown(const std::string& path) {
        engine::GameObject* object = GetWorld().FindByPath(path);
        return object && object->ActiveInScene();
    }
    bool InMenu() { return GetWorld().FindByPath("InMenu") != nullptr; }
    // Looks the star up without a null check, so it may be called only while the start screen is
    // loaded and with a star from 1 to 5.
    engine::Color StarColour(int star) {
        return GetWorld()
            .FindByPath("Screen/RateUs/Star" + std::to_string(star))
            ->GetComponent<engine::Image>()
            ->color;
    }

    engine::TempAssets assets_;
};

TEST_F(AdsPersonlizeTest, TheFirstLaunchAsksForConsentAndContinueStoresNonPersonalisedByDefault) {
    AdsPersonlize& screen = Launch();
    EXPECT_TRUE(Shown("Screen/AdPanel"));
    // Three seconds is well past the 1.1 that bring the menu up once consent is given, so the
    // screen is really waiting for an answer.
    StepSeconds(3.0);
    EXPECT_FALSE(InMenu()) << "the player is asked first";

    screen.Continue();
    // The fallback of -1 tells a missing key apart from a stored 0, which stands for personalised
    // ads.
    EXPECT_EQ(Store().GetInt("npa", -1), 1);
    EXPECT_EQ(Store().GetInt("PolicyCheck"), 1);
    EXPECT_FALSE(Shown("Screen/AdPanel"));
    EXPECT_TRUE(Shown("Screen/LoadingBar"));
    EXPECT_FALSE(Store().HasKey("RateUsCounter")) << "no rating decision on the consent launch";
    // 0.9 seconds and then 0.2 more place the scene change between 0.9 and 1.1 seconds after
    // Continue.
    StepSeconds(0.9);
    EXPECT_FALSE(InMenu());
    StepSeconds(0.2);
    EXPECT_TRUE(InMenu());
}

TEST_F(AdsPersonlizeTest, TheLastConsentChoiceCountsAndColoursContinue) {
    AdsPersonlize& screen = Launch();
    screen.PersonalisedadsSet();
    EXPECT_TRUE(Shown("Screen/AdPanel/On"));
    EXPECT_FALSE(Shown("Screen/AdPanel/Off"));
    EXPECT_TRUE(Shown("Screen/AdPanel/Accept"));
    EXPECT_FALSE(Shown("Screen/AdPanel/Decline"));
    auto* continueBg = GetWorld().FindByPath("Screen/AdPanel/Continue")->GetComponent<engine::Image>();
    EXPECT_EQ(continueBg->color, (engine::Color{0, 0.5f, 0, 1}));

    screen.UnPersonalisedadsSet();
    EXPECT_EQ(continueBg->color, (engine::Color{1, 0, 0, 1})) << "red for non-personalised";
    // Choosing personalised again after the refusal: the 0 stored by Continue shows that the
    // refusal in between no longer counts.
    screen.PersonalisedadsSet();
    screen.Continue();
    EXPECT_EQ(Store().GetInt("npa", -1), 0);
}

TEST_F(AdsPersonlizeTest, TheSecondLaunchGoesStraightOnAndTheThirdAsksForARating) {
    // The first launch stores consent without touching the rating counter. The second raises it to
    // 1 and moves on, and the third raises it to 2 and opens the rating panel.
    Launch().Continue();
    StepSeconds(1.1);

    Launch();
    EXPECT_FALSE(Shown("Screen/AdPanel"));
    EXPECT_EQ(Store().GetInt("RateUsCounter"), 1);
    EXPECT_FALSE(Shown("Screen/RateUs"));
    StepSeconds(1.1);
    EXPECT_TRUE(InMenu());

    Launch();
    EXPECT_TRUE(Shown("Screen/RateUs"));
    EXPECT_EQ(Store().GetInt("RateUsCounter"), 2);
    StepSeconds(5.0);
    EXPECT_FALSE(InMenu()) << "the panel waits for the player";
}

TEST_F(AdsPersonlizeTest, ThreeStarsThankThePlayerAndAskAgainNextLaunchWhileFiveStarsEndTheQuestion) {
    // Consent already given and a counter of 1 make the next launch the one that counts to 2 and
    // asks for a rating, without playing the earlier launches.
    Store().SetInt("PolicyCheck", 1);
    Store().SetInt("RateUsCounter", 1);
    AdsPersonlize& screen = Launch();
    ASSERT_TRUE(Shown("Screen/RateUs"));
    screen.RateUsPanel(3);
    // With three stars given, 1 to 3 turn yellow and 4 and 5 keep their grey, but all five buttons
    // are locked so that the rating cannot be changed during the thanks.
    for (int star = 1; star <= 5; ++star) {
        EXPECT_EQ(StarColour(star) == screen.yellowStarSprite, star <= 3) << star;
        EXPECT_FALSE(GetWorld()
                         .FindByPath("Screen/RateUs/Star" + std::to_string(star))
                         ->GetComponent<engine::Button>()
                         ->interactable);
    }
    EXPECT_TRUE(Shown("Screen/RateUs/Thanks"));
    StepSeconds(2.4);
    EXPECT_FALSE(InMenu());
    StepSeconds(0.2);
    EXPECT_TRUE(InMenu()) << "two and a half seconds after the stars";
    // The key is the game title "Moto" followed by "RateUs". It stays absent after three stars,
    // which is why the next launch asks again.
    EXPECT_FALSE(Store().HasKey("MotoRateUs"));

    AdsPersonlize& again = Launch();
    ASSERT_TRUE(Shown("Screen/RateUs")) << "asked again";
    again.RateUsPanel(5);
    EXPECT_EQ(Store().GetString("MotoRateUs"), "Done");
    EXPECT_FALSE(Shown("Screen/RateUs"));
    // Five stars skip the thanks, so 1.1 seconds are enough here where three stars needed two and
    // a half.
    StepSeconds(1.1);
    EXPECT_TRUE(InMenu());

    Launch();
    EXPECT_FALSE(Shown("Screen/RateUs")) << "never asked again";
    EXPECT_TRUE(Shown("Screen/LoadingBar"));
    StepSeconds(1.1);
    EXPECT_TRUE(InMenu());
}

} // namespace
