/*
 * Runs what the balloon modes share: starting, pausing, ending, replaying or leaving a round, and
 * showing its results. The first frame calls StartRound, and EndRound goes through StopRound, both
 * supplied by the mode. FinishRound takes the final score, pays the coins, stores a new best and
 * opens the results panel.
 */
#include "game/balloons/BalloonGame.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/balloons/BalloonCaption.h"
#include "game/balloons/BalloonSettings.h"
#include "game/core/DelegatesManager.h"
#include "game/core/Wallet.h"

#include <algorithm>

namespace {

// An unset or expired reference is skipped, so a scene may leave out a panel or badge.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

} // namespace

void BalloonGame::Reflect() {
    engine::Reflection::Instance()
        .Register<BalloonGame>("BalloonGame")
        .Field("pauseButton", &BalloonGame::pauseButton)
        .Field("pausePanel", &BalloonGame::pausePanel)
        .Field("resultsPanel", &BalloonGame::resultsPanel)
        .Field("resultScoreText", &BalloonGame::resultScoreText)
        .Field("resultBestText", &BalloonGame::resultBestText)
        .Field("resultCoinsText", &BalloonGame::resultCoinsText)
        .Field("newBestBadge", &BalloonGame::newBestBadge)
        .Operation("Pause", &BalloonGame::Pause)
        .Operation("Resume", &BalloonGame::Resume)
        .Operation("EndRound", &BalloonGame::EndRound)
        .Operation("BackToMenu", &BalloonGame::BackToMenu)
        .Operation("PlayAgain", &BalloonGame::PlayAgain);
}

void BalloonGame::OnFirstFrame() {
    // Whoever starts a scene puts the stored volumes on its sources.
    DelegatesManager::OnAdjustVolume();
    StartRound();
}

void BalloonGame::PlaySound(const char* clip) {
    if (auto* source = GetGameObject().GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(engine::AudioClipLibrary::Find(clip));
    }
}

void BalloonGame::ShowPlaying() {
    paused_ = false;
    Show(pausePanel, false);
    Show(resultsPanel, false);
    Show(pauseButton, true);
}

void BalloonGame::Pause() {
    // A finished round can't be paused, so the pause panel doesn't open over the results.
    if (RoundOver()) {
        return;
    }
    paused_ = true;
    Show(pausePanel, true);
}

void BalloonGame::Resume() {
    paused_ = false;
    Show(pausePanel, false);
}

void BalloonGame::EndRound() {
    paused_ = false;
    StopRound();
}

void BalloonGame::BackToMenu() {
    GetWorld().System<engine::SceneManager>().LoadScene(MENU_BUILD_INDEX);
}

void BalloonGame::PlayAgain() {
    engine::SceneManager& scenes = GetWorld().System<engine::SceneManager>();
    // Loading the active scene again builds its objects afresh, so the new round begins through
    // OnFirstFrame and not by resetting state here.
    scenes.LoadScene(scenes.ActiveSceneName());
}

void BalloonGame::FinishRound(const std::string& modeKey, int32_t score) {
    engine::PreferenceStore& store = engine::Preferences::Current();
    const std::string bestKey = BEST_KEY_PREFIX + modeKey;
    const int32_t previous = store.GetInt(bestKey, 0);
    // A tie is not a new best, and since a missing entry reads as 0, neither is a first round that
    // scores 0.
    const bool newBest = score > previous;
    int32_t coins = BalloonSettings::Instance().CoinsFor(score);
    // Writes only for a new best, so it can be handed to the trade whatever the score was.
    const auto storeBest = [&] {
        if (newBest) {
            store.SetInt(bestKey, score);
        }
    };
    // The best joins the coins' trade, so both land together or neither does.
    bool kept = true;
    // A score that earns no coins makes no trade, so the best is stored directly and kept stays
    // true.
    if (coins > 0) {
        kept =
            Wallet::Trade(TradeAmounts{{}, 0, coins}, TradeReason::CoinsWon, storeBest) == TradeResult::Done;
    } else {
        storeBest();
    }
    if (!kept) {
        engine::Log().warn("Balloon games: the store refused the {} round's coins and best", modeKey);
        // The panel must show what was really paid, so a refused trade shows 0 coins.
        coins = 0;
    }
    // With a previous best of 40 and a score of 55, the panel shows 55 and the badge; if the trade
    // was refused, it shows 40 and no badge.
    const bool shownBest = newBest && kept;
    engine::Log().info("Balloon games: {} round over, score {}, best {}, {} coins", modeKey, score,
                       shownBest ? score : previous, coins);
    paused_ = false;
    Show(pausePanel, false);
    Show(pauseButton, false);
    Show(resultsPanel, true);
    Show(newBestBadge, shownBest);
    // The captions come after the panel is shown, because activating a label puts its bare text
    // back and would wipe the values.
    ShowCaption(resultScoreText, std::to_string(score));
    ShowCaption(resultBestText, std::to_string(shownBest ? score : previous));
    ShowCaption(resultCoinsText, std::to_string(coins));
}
