/*
 * Runs the start screen: consent to personalised ads, then an optional rating panel, then the menu
 * scene. OnFirstFrame shows the consent panel until PolicyCheck is stored, and on later launches
 * goes to AlreadyRateUsDoneOrNot. The two choice methods only change npaTempValue and the visuals;
 * Continue writes the choice to the preferences and schedules the menu without asking for a
 * rating. Paths that move on use LoadNextSceneAfterDelay, which waits in a sequence and then calls
 * LoadNextScene.
 */
#include "game/monetisation/AdsPersonlize.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/WebPages.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

} // namespace

// The strings are the registered names, separate from the C++ members, so renaming a member does
// not rename its entry.
void AdsPersonlize::Reflect() {
    engine::Reflection::Instance()
        .Register<AdsPersonlize>("AdsPersonlize")
        .Field("rateUsPanel", &AdsPersonlize::rateUsPanel)
        .Field("rateUsSTarBtnz", &AdsPersonlize::rateUsSTarBtnz)
        .Field("thankxForFeedBackText", &AdsPersonlize::thankxForFeedBackText)
        .Field("yellowStarSprite", &AdsPersonlize::yellowStarSprite)
        .Field("gameTitle", &AdsPersonlize::gameTitle)
        .Field("IsThisNorvel", &AdsPersonlize::IsThisNorvel)
        .Field("AdPanel", &AdsPersonlize::AdPanel)
        .Field("Personlisedbar", &AdsPersonlize::Personlisedbar)
        .Field("Unpersonlisedbar", &AdsPersonlize::Unpersonlisedbar)
        .Field("AcceptText", &AdsPersonlize::AcceptText)
        .Field("DeclineText", &AdsPersonlize::DeclineText)
        .Field("continueBg", &AdsPersonlize::continueBg)
        .Field("continueBgGenuineClr", &AdsPersonlize::continueBgGenuineClr)
        .Field("loadingBar", &AdsPersonlize::loadingBar)
        .Field("npaTempValue", &AdsPersonlize::npaTempValue, engine::FIELD_RUNTIME)
        .Operation("PersonalisedadsSet", &AdsPersonlize::PersonalisedadsSet)
        .Operation("UnPersonalisedadsSet", &AdsPersonlize::UnPersonalisedadsSet)
        .Operation("Continue", &AdsPersonlize::Continue)
        .Operation("OnClickPrivacyPolicy", &AdsPersonlize::OnClickPrivacyPolicy)
        .Operation("RateUsPanel", &AdsPersonlize::RateUsPanel)
        .Operation("AlreadyRateUsDoneOrNot", &AdsPersonlize::AlreadyRateUsDoneOrNot)
        .Operation("LoadNextScene", &AdsPersonlize::LoadNextScene);
}

void AdsPersonlize::OnFirstFrame() {
    engine::Application& app = GetWorld().GetApplication();
    app.SetSleepTimeout(engine::Application::SLEEP_NEVER);
    app.SetTargetFrameRate(TARGET_FRAME_RATE);
    // A missing key reads as 0, so a first launch gets the consent panel.
    if (Store().GetInt(PP_POLICY_CHECK, 0) != 0) {
        SetShown(AdPanel, false);
        AlreadyRateUsDoneOrNot();
        return;
    }
    SetShown(AdPanel, true);
}

void AdsPersonlize::SetContinueColour(const engine::Color& colour) {
    if (engine::GameObject* background = continueBg.Get()) {
        if (auto* image = background->GetComponent<engine::Image>()) {
            image->color = colour;
        }
    }
}

void AdsPersonlize::PersonalisedadsSet() {
    SetShown(Unpersonlisedbar, false);
    SetShown(Personlisedbar, true);
    SetShown(AcceptText, true);
    SetShown(DeclineText, false);
    npaTempValue = 0;
    SetContinueColour(continueBgGenuineClr);
}

void AdsPersonlize::UnPersonalisedadsSet() {
    SetShown(Unpersonlisedbar, true);
    SetShown(Personlisedbar, false);
    SetShown(AcceptText, false);
    SetShown(DeclineText, true);
    npaTempValue = 1;
    // Red marks the refusal; PersonalisedadsSet puts continueBgGenuineClr back. Each of the two
    // methods sets the full state, so the player can switch between them freely before Continue.
    SetContinueColour(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
}

void AdsPersonlize::Continue() {
    // npaTempValue starts at 1, so pressing Continue without choosing stores non-personalised ads.
    Store().SetInt(PP_NPA, npaTempValue);
    // The consent panel goes, not this object: its timed sequences, the scheduled load among them, live
    // only while it is active.
    SetShown(AdPanel, false);
    Store().SetInt(PP_POLICY_CHECK, 1);
    SetShown(loadingBar, true);
    LoadNextSceneAfterDelay();
}

void AdsPersonlize::OnClickPrivacyPolicy() {
    const WebPages& pages = WebPages::Instance();
    GetWorld().GetApplication().OpenURL(IsThisNorvel ? pages.privacyPolicyPageNorvel
                                                     : pages.privacyPolicyPage);
}

void AdsPersonlize::AlreadyRateUsDoneOrNot() {
    // The key joins gameTitle and the suffix, so a title of Demo gives DemoRateUs, and changing
    // the title loses the stored mark.
    if (Store().GetString(gameTitle + RATE_US_SUFFIX) == RATED) {
        SetShown(loadingBar, true);
        LoadNextSceneAfterDelay();
        return;
    }
    const int32_t counter = Store().GetInt(PP_RATE_US_COUNTER, 0);
    // The first launch to get here finds 0, stores 1 and goes on to the menu; the next finds 1,
    // stores 2 and shows the panel. The launch that gave consent does not count, because Continue
    // skips this method.
    if (counter == 0) {
        Store().SetInt(PP_RATE_US_COUNTER, 1);
        // The flag is static, so it outlives this component and lasts for the process, while the
        // stored counter carries across launches.
        mainMenuCallingCounterl = true;
        LoadNextSceneAfterDelay();
        return;
    }
    if (mainMenuCallingCounterl) {
        return;
    }
    Store().SetInt(PP_RATE_US_COUNTER, counter + 1);
    SetShown(rateUsPanel, true);
    mainMenuCallingCounterl = true;
}

void AdsPersonlize::RateUsPanel(int buttonNo) {
    // Only 4 and above writes the mark that stops the panel; 3 or fewer stores nothing, so the
    // panel can return on a later launch.
    if (buttonNo > 3) {
        Store().SetString(gameTitle + RATE_US_SUFFIX, RATED);
        SetShown(rateUsPanel, false);
        SetShown(loadingBar, true);
        LoadNextSceneAfterDelay();
        return;
    }
    for (size_t i = 0; i < rateUsSTarBtnz.size(); ++i) {
        engine::Button* star = rateUsSTarBtnz[i].Get();
        if (!star) {
            continue;
        }
        // Indexes start at 0 and buttonNo counts from 1: for 2, buttons 0 and 1 are tinted.
        if (static_cast<int>(i) < buttonNo) {
            if (auto* image = star->GetGameObject().GetComponent<engine::Image>()) {
                image->color = yellowStarSprite;
            }
        }
        // Stars are disabled whether tinted or not, so a second press cannot start another
        // thank-you sequence during the wait.
        star->interactable = false;
    }
    SetShown(thankxForFeedBackText, true);
    StartSequence(ThankxForFeedbackOff());
}

engine::Sequence AdsPersonlize::ThankxForFeedbackOff() {
    co_await engine::WaitSeconds{THANKS_SECONDS};
    SetShown(rateUsPanel, false);
    SetShown(loadingBar, true);
    // The panel closes after 1.5 seconds and the scene loads after a further 1.0, about 2.5 in
    // all.
    LoadNextSceneAfterDelay();
}

void AdsPersonlize::LoadNextSceneAfterDelay() {
    StartSequence(LoadNextSceneLater());
}

engine::Sequence AdsPersonlize::LoadNextSceneLater() {
    co_await engine::WaitSeconds{NEXT_SCENE_DELAY_SECONDS};
    LoadNextScene();
}

void AdsPersonlize::LoadNextScene() {
    // The first-count path in AlreadyRateUsDoneOrNot does not show the bar before its delay, so it
    // is switched on here too.
    SetShown(loadingBar, true);
    GetWorld().System<engine::SceneManager>().LoadScene(MENU_BUILD_INDEX);
}
