/*
 * Runs the loading screen as timed sequences: one moves the bar each frame, another cycles
 * pictures and captions over the same loadingTime, and both start on the first frame. Progress is
 * purely elapsed time divided by loadingTime. The bar's sequence starts the closing one when it
 * ends, so the bar, not the pictures, decides when the screen goes.
 */
#include "game/frontend/FirstTimeLoading.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <limits>

void FirstTimeLoading::Reflect() {
    engine::Reflection::Instance()
        .Register<FirstTimeLoading>("FirstTimeLoading")
        .Field("privacyPolicyCanvas", &FirstTimeLoading::privacyPolicyCanvas)
        .Field("screenshots", &FirstTimeLoading::screenshots)
        .Field("loadingBarTexts", &FirstTimeLoading::loadingBarTexts)
        .Field("loadingText", &FirstTimeLoading::loadingText)
        .Field("loadingBar", &FirstTimeLoading::loadingBar)
        .Field("loadingTime", &FirstTimeLoading::loadingTime);
}

void FirstTimeLoading::OnFirstFrame() {
    SetFill(0.0f);
    // Without a caption label the counts do not matter, so nothing is logged.
    if (loadingText && loadingBarTexts.size() < screenshots.size()) {
        engine::Log().error("FirstTimeLoading: {} pictures but {} captions; the pictures without one keep "
                            "the caption before",
                            screenshots.size(), loadingBarTexts.size());
    }
    StartSequence(Pictures());
    StartSequence(Fill());
}

void FirstTimeLoading::SetFill(float amount) {
    if (engine::Image* bar = loadingBar.Get()) {
        bar->SetFillAmount(amount);
    }
}

engine::Sequence FirstTimeLoading::Fill() {
    double elapsed = 0.0;
    // A loadingTime of zero skips the loop, so the division below is not reached and the bar goes
    // straight to full.
    while (elapsed < loadingTime) {
        elapsed += GetWorld().GetTime().deltaTime;
        // At 2.5 of 10 seconds this gives 0.25. The last frame can overshoot, 10.02 seconds giving
        // 1.002, and the call after the loop settles the bar at exactly 1.
        SetFill(static_cast<float>(elapsed / loadingTime));
        co_await engine::WaitNextFrame{};
    }
    SetFill(1.0f);
    StartSequence(Closing());
}

engine::Sequence FirstTimeLoading::Closing() {
    co_await engine::WaitSeconds{CLOSING_WAIT_SECONDS};
    if (engine::GameObject* canvas = privacyPolicyCanvas.Get()) {
        canvas->SetActive(true);
    }
    // Hiding the parent takes this object out of the active tree too, so it comes last.
    if (engine::Transform* parent = GetTransform().Parent()) {
        parent->GetGameObject().SetActive(false);
    }
}

engine::Sequence FirstTimeLoading::Pictures() {
    // Without pictures the division below would be by zero.
    if (screenshots.empty()) {
        co_return;
    }
    // Five pictures in 10 seconds stay up 2 seconds each.
    const double delay = loadingTime / static_cast<double>(screenshots.size());
    for (size_t index = 0; index < screenshots.size(); ++index) {
        if (engine::GameObject* picture = screenshots[index].Get()) {
            picture->SetActive(true);
        }
        if (engine::Text* caption = loadingText.Get(); caption && index < loadingBarTexts.size()) {
            caption->text = loadingBarTexts[index];
        }
        co_await engine::WaitSeconds{delay};
        // Compares the references, not the positions: whatever equals the last entry is left
        // showing.
        if (screenshots[index] != screenshots.back()) {
            if (engine::GameObject* picture = screenshots[index].Get()) {
                picture->SetActive(false);
            }
        }
    }
    co_await engine::WaitSeconds{loadingTime};
    engine::Log().info("All objects have been loaded!");
}
