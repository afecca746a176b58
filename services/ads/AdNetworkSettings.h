#pragma once

#include "services/ads/AdTypes.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// How the simulated ad network behaves, from its settings asset (settings/AdNetwork.json). Every value has a
// sound default, so a missing or broken file still gives a working network.
struct AdNetworkSettings {
    // How one kind, or one unit, behaves. A unit's entry overrides its kind's fill rate and latency.
    struct Behaviour {
        // Share of requests that load, 0 to 1.
        double fillRate = 1.0;
        // Seconds from the request to its result.
        double latency = 1.0;
    };
    struct KindSettings {
        Behaviour load;
        // How long a shown full-screen ad runs before it can be closed (interstitial, app-open) or before it
        // grants its reward (rewarded kinds); headless, it closes by itself after this and closeSeconds.
        double showSeconds = 5.0;
        // Headless: how long the closable ad stays up before it closes by itself.
        double closeSeconds = 1.0;
        // The network's public test unit of this kind.
        std::string testUnit;
    };

    static constexpr double MAX_LATENCY = 60.0;
    static constexpr double MAX_SHOW_SECONDS = 120.0;

    uint32_t seed = 1;
    bool online = true;
    std::array<KindSettings, AD_KIND_COUNT> kinds{};
    std::map<std::string, Behaviour> units;
    // One of these is the message of a request that found no ad.
    std::vector<std::string> failureMessages{"No fill."};
    std::string offlineMessage = "Network error: no connection.";
    // Offline requests fail after this (the network does not wait for the full latency to give up).
    double offlineLatency = 0.2;
    // The paid event of each impression.
    AdValue paidValue{"USD", 1500};
    Reward reward{"coins", 10.0};

    KindSettings& Kind(AdKind kind) { return kinds[static_cast<size_t>(kind)]; }
    const KindSettings& Kind(AdKind kind) const { return kinds[static_cast<size_t>(kind)]; }
    Behaviour LoadBehaviour(AdKind kind, const std::string& unitId) const;

    static AdNetworkSettings Defaults();
    // Reads what the JSON gives over the defaults; a value out of range is logged and keeps its default.
    static AdNetworkSettings FromJson(const nlohmann::json& j, const std::string& fileForErrors);
    // settings/AdNetwork.json, or the defaults when it is missing or broken.
    static AdNetworkSettings LoadAsset();
};
