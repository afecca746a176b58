#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Picture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct DateTime;
} // namespace engine

// The daily reward's panel: a cycle of seven days, each paying dealership cash once. The menu advances the
// day on the first start of a new weekday ("Day", wrapping after 6) and opens the panel; here the player
// claims the day's amount and may double it with a rewarded ad, which the ad manager grants through
// RewardDoubleCoins.
class RewardSystem : public engine::Component {
public:
    static constexpr const char* REWARD_DOUBLE_COINS = "DoubleCoinsReward";
    static constexpr const char* STR_CLAIMED = "CLAIMED";
    static constexpr int32_t DAYS = 7;
    // Index of each tile's caption among its children.
    static constexpr size_t CAPTION_CHILD = 1;

    static void Reflect();

    // The day rule run at every menu start after the first: on a weekday other than the stored one the day
    // moves on by one (wrapping to 0 after 6), today's name is stored and the claim is cleared. True when it
    // moved on, so the panel opens. Only names are compared: a start a week later does not advance.
    static bool AdvanceDay(const engine::DateTime& today);

    std::vector<int32_t> rewardPoints;
    std::vector<engine::Ref<engine::GameObject>> rewardImage;
    engine::Ref<engine::GameObject> congratesPanel;
    engine::Ref<engine::Image> congratsImage;
    engine::Ref<engine::Text> congratesText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> x2Button;
    engine::Picture highlightSprite;
    std::vector<engine::Picture> rewards;
    engine::Ref<engine::Text> coinsText;

    void Claim();
    void WatchAdToDoubleCoins();
    void RewardDoubleCoins();

protected:
    void OnActivate() override;
    void OnFirstFrame() override;

private:
    void ShowClaimButton();
    // The day's amount, or none (logged) when "Day" or the amounts do not fit together.
    std::optional<int32_t> TodaysAmount() const;
    // One trade: cash goes up by the amount, with what `alongside` stores, and the panel shows the new
    // balance; false when the wallet refused it and nothing changed.
    bool Pay(int32_t amount, const std::function<void()>& alongside = {});
    void ShowCash();

    // Set by a claim in this visit, cleared by the doubling: one doubling per claim.
    bool canDouble_ = false;
};
