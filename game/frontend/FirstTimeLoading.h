#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

// The start scene's loading bar: the bar fills over loadingTime while the pictures of the game take turns
// with their captions; two seconds after it is full the consent screen comes up and the whole loading
// screen (this object's parent) goes away. The last picture stays up to the end.
class FirstTimeLoading : public engine::Component {
public:
    static void Reflect();

    static constexpr double CLOSING_WAIT_SECONDS = 2.0;

    engine::Ref<engine::GameObject> privacyPolicyCanvas;
    std::vector<engine::Ref<engine::GameObject>> screenshots;
    std::vector<std::string> loadingBarTexts;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Image> loadingBar;
    float loadingTime = 10.0f;

protected:
    void OnFirstFrame() override;

private:
    engine::Sequence Fill();
    engine::Sequence Closing();
    engine::Sequence Pictures();
    void SetFill(float amount);
};
