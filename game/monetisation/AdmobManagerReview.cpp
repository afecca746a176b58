/*
 * Shows an in-game rating panel and sends good ratings on to the store. ShowTheReview decides
 * whether to open the panel, Stars takes the choice, and ReviewCloseSequence closes the panel
 * after a delay and calls RateUs for a good rating. Only good ratings are stored, so lower ones
 * let the panel come back.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/monetisation/AdmobManager.h"
#include "services/ads/AdNetwork.h"

namespace {

constexpr const char* REVIEW_STARS_KEY = "ReviewStars";
constexpr int MAX_STARS = 5;
// Ratings above this send the player to the store page, and stop the panel for good.
constexpr int GOOD_RATING = 3;

} // namespace

void AdmobManager::ShowTheReview() {
    ++reviewCounter;
    // The first call makes the counter 1 and returns; the second makes it 2, passes and resets it,
    // so the panel is due on every second call until a good rating is stored.
    if (reviewCounter <= 1 ||
        GetWorld().System<engine::Preferences>().Store().GetInt(REVIEW_STARS_KEY, 0) > GOOD_RATING) {
        return;
    }
    reviewCounter = 0;
    if (!Network().IsOnline()) {
        SetShown(reviewPanel, false);
        return;
    }
    SetShown(reviewPanel, true);
    for (const auto& star : starImage) {
        SetShown(star, false);
    }
}

void AdmobManager::Stars(int star) {
    if (star < 1 || star > MAX_STARS) {
        engine::Log().warn("review panel: a star button passed {}; stars run from 1 to {}", star, MAX_STARS);
        return;
    }
    startcOUNT = star;
    SetShown(reviewPaneltext, true);
    for (size_t i = 0; i < starImage.size(); ++i) {
        // For a star of 4, images 0 to 3 are shown and image 4 is hidden.
        SetShown(starImage[i], static_cast<int>(i) < star);
    }
    const bool good = star > GOOD_RATING;
    if (good) {
        GetWorld().System<engine::Preferences>().Store().SetInt(REVIEW_STARS_KEY, star);
    }
    StartSequence(ReviewCloseSequence(good));
}

engine::Sequence AdmobManager::ReviewCloseSequence(bool openStore) {
    co_await engine::WaitRealSeconds{REVIEW_CLOSE_SECONDS};
    SetShown(reviewPanel, false);
    if (openStore) {
        RateUs();
    }
}
