#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
}

// The start screen after the loading bar: the advertising-consent panel on the first launch (stored under
// "npa" and "PolicyCheck"), the rate-us panel from the third launch until four or five stars are given,
// and then the menu (build index 1).
class AdsPersonlize : public engine::Component {
public:
    static void Reflect();

    static constexpr double NEXT_SCENE_DELAY_SECONDS = 1.0;
    static constexpr double THANKS_SECONDS = 1.5;
    static constexpr int MENU_BUILD_INDEX = 1;
    static constexpr int TARGET_FRAME_RATE = 30;
    static constexpr const char* PP_POLICY_CHECK = "PolicyCheck";
    static constexpr const char* PP_NPA = "npa";
    static constexpr const char* PP_RATE_US_COUNTER = "RateUsCounter";
    static constexpr const char* RATE_US_SUFFIX = "RateUs";
    static constexpr const char* RATED = "Done";

    // The rate-us decision has been made in this process.
    static inline bool mainMenuCallingCounterl = false;

    engine::Ref<engine::GameObject> rateUsPanel;
    std::vector<engine::Ref<engine::Button>> rateUsSTarBtnz;
    engine::Ref<engine::GameObject> thankxForFeedBackText;
    // The look of a chosen star: its tint, since our pictures are drawn tiles.
    engine::Color yellowStarSprite{1.0f, 0.8f, 0.1f, 1.0f};
    std::string gameTitle;
    bool IsThisNorvel = false;
    engine::Ref<engine::GameObject> AdPanel;
    engine::Ref<engine::GameObject> Personlisedbar;
    engine::Ref<engine::GameObject> Unpersonlisedbar;
    engine::Ref<engine::GameObject> AcceptText;
    engine::Ref<engine::GameObject> DeclineText;
    engine::Ref<engine::GameObject> continueBg;
    engine::Color continueBgGenuineClr{0.1f, 0.6f, 0.2f, 1.0f};
    engine::Ref<engine::GameObject> loadingBar;
    // The pending choice: 1 non-personalised ads, 0 personalised.
    int32_t npaTempValue = 1;

    void PersonalisedadsSet();
    void UnPersonalisedadsSet();
    void Continue();
    void OnClickPrivacyPolicy();
    void RateUsPanel(int buttonNo);
    void AlreadyRateUsDoneOrNot();
    void LoadNextScene();

protected:
    void OnFirstFrame() override;

private:
    void LoadNextSceneAfterDelay();
    engine::Sequence LoadNextSceneLater();
    engine::Sequence ThankxForFeedbackOff();
    void SetContinueColour(const engine::Color& colour);
};
