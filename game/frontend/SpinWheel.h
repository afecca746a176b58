#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
} // namespace engine

class SpinArrow;

// The reward wheel's panel: spins counted under "Spin", a free spin an hour after the last one (or at once
// when the day has wrapped past midnight since it), the wheel turned and slowed frame by frame, and the win
// under the pointer paid in coins. Rewarded ads give a further spin or double the last win; the ad manager
// calls RewardSpin and RewardCoins on the scene's wheel once the player has earned them.
class SpinWheel : public engine::Component {
public:
    static constexpr const char* REWARD_FREE_SPIN = "FreeSpin";
    static constexpr const char* REWARD_DOUBLE_COINS = "DoubleCoinsSpin";
    // Turning speed at the tap, degrees per frame, from MIN up to (not including) MAX.
    static constexpr int MIN_START_SPEED = 15;
    static constexpr int MAX_START_SPEED = 30;
    // Speed lost every frame, degrees per frame.
    static constexpr float SLOWDOWN = 0.1f;

    // Set once the midnight rule has granted a spin; every spin clears it. Lives for the run.
    static inline bool isGetSpin = false;

    static void Reflect();

    engine::Ref<engine::GameObject> spin;
    engine::Ref<SpinArrow> arrow;
    bool isSpinWheel = false;
    float spinAmount = 0.0f;
    int32_t spinReward = 0;
    // Local time of the last wait refresh; the spin stores this moment, not the tap's.
    engine::DateTime time;
    engine::Ref<engine::GameObject> congratePanel;
    engine::Ref<engine::Text> congrateMsg;
    engine::Ref<engine::Text> timeLeft;
    engine::Ref<engine::GameObject> timeMainText;
    engine::Ref<engine::Text> spinAmounText;
    engine::Ref<engine::GameObject> spinButton;
    engine::Ref<engine::GameObject> otherPanel;
    engine::Ref<engine::Text> coinsText;
    engine::AudioClipRef congrateSound;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> getCoinsButton;

    static int32_t Spins();

    void SpinWheelClick();
    void SpinWheelCheck(int32_t amount);
    void WatchAdsSpin();
    void RewardSpin();
    void DoubleCoins();
    void RewardCoins();
    void GivethreeSpin();

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    void GrantSpin();
    void AddSpins(int32_t change);
    void StartWaitRefresh();
    engine::Sequence WaitRefresh();
    void SetSpinButtonInteractable(bool interactable);
    engine::AudioSource* TurningSound() const;
    void TickPastSegments(float degrees);
    void ShowCoins();

    engine::SequenceHandle refresh_;
    // The last win has been paid a second time; a second doubling of the same win pays nothing.
    bool winDoubled_ = true;
    // How far the wheel has turned since it was made, in degrees below 360: where its segments' edges are.
    float turned_ = 0.0f;
};
