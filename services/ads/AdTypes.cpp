/*
 * Turns ad kinds and app states into names; a kind outside the enum reads as "Banner", and a state
 * other than Foreground as "Background".
 */
#include "services/ads/AdTypes.h"

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return "Banner";
    case AdKind::Interstitial:
        return "Interstitial";
    case AdKind::Rewarded:
        return "Rewarded";
    case AdKind::RewardedInterstitial:
        return "RewardedInterstitial";
    case AdKind::AppOpen:
        return "AppOpen";
    }
    return "Banner";
}

std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}
