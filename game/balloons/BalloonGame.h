#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// What the balloon games share: the pause with its panel, back to the menu, another round, and the round's
// end: the mode's best score stored and the round's coins paid in one trade of the wallet, once, then
// the results panel.
class BalloonGame : public engine::Component {
public:
    // The best score of a mode is stored under this followed by the mode's key ("BalloonBest123").
    static constexpr const char* BEST_KEY_PREFIX = "BalloonBest";
    static constexpr int MENU_BUILD_INDEX = 1;

    static void Reflect();

    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> resultsPanel;
    engine::Ref<engine::Text> resultScoreText;
    engine::Ref<engine::Text> resultBestText;
    engine::Ref<engine::Text> resultCoinsText;
    // Shown on the results panel when the round beat the stored best.
    engine::Ref<engine::GameObject> newBestBadge;

    bool Paused() const { return paused_; }

    void Pause();
    void Resume();
    // Ends the round where it stands and shows the results.
    void EndRound();
    void BackToMenu();
    void PlayAgain();

protected:
    // Puts the stored volumes on the scene's sources and starts the first round.
    void OnFirstFrame() override;
    virtual void StartRound() = 0;
    virtual bool RoundOver() const = 0;
    // The round stops where it is: the game ends its rules' round and finishes it.
    virtual void StopRound() = 0;

    // The panels as a round starts: neither shown, the pause button there.
    void ShowPlaying();
    // Stores the best and pays the coins of a round that scored this (all of it or, when the wallet refuses,
    // none), logs it and shows the results. Called once a round.
    void FinishRound(const std::string& modeKey, int32_t score);
    // A clip played once on the game's own sound source.
    void PlaySound(const char* clip);

private:
    bool paused_ = false;
};
