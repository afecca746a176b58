#pragma once

#include "engine/ui/UiTypes.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/AdsTypes.h"
#include "tests/support/PlayTestWorld.h"

#include <chrono>
#include <functional>
#include <thread>

// A PlayTestWorld with the simulated ad network, its components registered and the shipped overlay
// templates. Header-only, for the test programs that link the ad network.
class AdTestWorld : public engine::PlayTestWorld {
public:
    static constexpr int DEFAULT_FRAME_BOUND = 600;

    AdTestWorld() {
        engine::RegisterUiTypes();
        RegisterAdsTypes();
    }

    AdNetwork& Network() { return GetWorld().System<AdNetwork>(); }

    // Every kind fills at once; full-screen ads run one second and close half a second later.
    static AdNetworkSettings InstantSettings() {
        AdNetworkSettings s = AdNetworkSettings::Defaults();
        for (auto& kind : s.kinds) {
            kind.load = {1.0, 0.0};
            kind.showSeconds = 1.0;
            kind.closeSeconds = 0.5;
        }
        return s;
    }

    // Steps frames until the condition holds, giving the network's thread a moment between frames (its
    // results reach the game only through frames). False when it still fails after `maxFrames`.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = DEFAULT_FRAME_BOUND) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    // Lets the network's thread finish whatever is due now, then steps one frame to hand it over.
    void Settle() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        StepFrames(1);
    }
};
