/*
 * Keeps the daily reward as a day number, a weekday name and a claim flag in the preference store,
 * and draws the panel from them. AdvanceDay moves that state on, OnActivate paints the tiles from
 * it, and Claim pays the day's amount and sets the flag. RewardDoubleCoins then pays the same
 * amount once more while canDouble_ is set. Both payments go through Pay, which refreshes the
 * balance label only after a completed trade. The day number indexes rewardImage, rewardPoints and
 * rewards alike, so the three lists must keep one order.
 */
#include "game/frontend/RewardSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Wallet.h"
#include "game/frontend/FrontendStrings.h"
#include "game/frontend/MainMenu.h"
#include "game/ui/AdRequests.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

// Counts from zero; a store without the key reads as day 0, the first tile.
int32_t Day() {
    return Store().GetInt(FrontendStrings::PP_DAY, 0);
}

bool Claimed() {
    return Store().GetInt(FrontendStrings::PP_CLAIM, 0) != 0;
}

// Switching the attention animation off also puts the object back at its resting size, which a stopped
// animator would otherwise keep wherever the pulse had it.
void SetAnimating(engine::GameObject& object, bool on) {
    if (auto* animator = object.GetComponent<engine::Animator>()) {
        animator->SetEnabled(on);
    }
    // Runs even for an object without an animator, and after the animator is off.
    if (!on) {
        object.GetTransform().SetLocalScale(engine::Vec3(1.0f));
    }
}

// Both halves are optional: a tile with too few children or no Text there keeps its caption, and
// one without an Image keeps its picture.
void MarkClaimed(engine::GameObject& tile, const engine::Picture& picture) {
    const auto& children = tile.GetTransform().Children();
    if (RewardSystem::CAPTION_CHILD < children.size()) {
        if (auto* caption =
                children[RewardSystem::CAPTION_CHILD]->GetGameObject().GetComponent<engine::Text>()) {
            caption->text = RewardSystem::STR_CLAIMED;
        }
    }
    if (auto* image = tile.GetComponent<engine::Image>()) {
        image->SetPicture(picture);
    }
}

} // namespace

void RewardSystem::Reflect() {
    engine::Reflection::Instance()
        .Register<RewardSystem>("RewardSystem")
        .Field("rewardPoints", &RewardSystem::rewardPoints)
        .Field("rewardImage", &RewardSystem::rewardImage)
        .Field("congratesPanel", &RewardSystem::congratesPanel)
        .Field("congratsImage", &RewardSystem::congratsImage)
        .Field("congratesText", &RewardSystem::congratesText)
        .Field("claimButton", &RewardSystem::claimButton)
        .Field("x2Button", &RewardSystem::x2Button)
        .Field("highlightSprite", &RewardSystem::highlightSprite)
        .Field("rewards", &RewardSystem::rewards)
        .Field("coinsText", &RewardSystem::coinsText)
        .Operation("Claim", &RewardSystem::Claim)
        .Operation("WatchAdToDoubleCoins", &RewardSystem::WatchAdToDoubleCoins)
        .Operation("RewardDoubleCoins", &RewardSystem::RewardDoubleCoins);
}

bool RewardSystem::AdvanceDay(const engine::DateTime& today) {
    const std::string name = today.DayOfWeekName();
    if (name == Store().GetString(FrontendStrings::PP_REWARD_DAY, "")) {
        return false;
    }
    // The day moves on whether or not the last one was claimed, so an unclaimed amount is passed
    // over. From day 6, next is 7, which reaches DAYS and becomes 0.
    const int32_t next = Day() + 1;
    Store().SetInt(FrontendStrings::PP_DAY, next >= DAYS ? 0 : next);
    Store().SetString(FrontendStrings::PP_REWARD_DAY, name);
    Store().SetInt(FrontendStrings::PP_CLAIM, 0);
    return true;
}

// Stops every tile's pulse first, since the day may have moved on since the last activation and
// left another tile animating. With day 2 unclaimed, tiles 0 and 1 are then marked claimed, tile 2
// pulses and the later ones are left alone.
void RewardSystem::OnActivate() {
    for (const auto& tile : rewardImage) {
        if (engine::GameObject* object = tile.Get()) {
            SetAnimating(*object, false);
        }
    }
    const int32_t day = Day();
    for (int32_t i = 0; i < static_cast<int32_t>(rewardImage.size()); ++i) {
        engine::GameObject* tile = rewardImage[static_cast<size_t>(i)].Get();
        if (!tile) {
            continue;
        }
        if (i < day) {
            MarkClaimed(*tile, highlightSprite);
        } else if (i == day) {
            if (Claimed()) {
                MarkClaimed(*tile, highlightSprite);
                if (auto* image = tile->GetComponent<engine::Image>()) {
                    image->color = engine::Color::White();
                }
            } else {
                SetAnimating(*tile, true);
            }
        }
    }
    ShowClaimButton();
    // The balance shows from the start, not only after a payment.
    ShowCash();
}

// Repeats the step OnActivate ends with; it only reads the stored flag, so a second run gives the
// same button.
void RewardSystem::OnFirstFrame() {
    ShowClaimButton();
}

void RewardSystem::ShowClaimButton() {
    engine::Button* button = claimButton.Get();
    if (!button) {
        return;
    }
    const bool open = !Claimed();
    button->interactable = open;
    SetAnimating(button->GetGameObject(), open);
}

std::optional<int32_t> RewardSystem::TodaysAmount() const {
    const int32_t day = Day();
    // Checked against the list itself, not DAYS: with 5 amounts, days 5 and 6 have none and
    // nothing is paid for them.
    if (day < 0 || day >= static_cast<int32_t>(rewardPoints.size())) {
        engine::Log().error("RewardSystem on '{}': day {} has no amount ({} amounts)", GetGameObject().Path(),
                            day, rewardPoints.size());
        return std::nullopt;
    }
    return rewardPoints[static_cast<size_t>(day)];
}

// The callback is handed to the wallet instead of being run here, so what it stores belongs to the
// trade. The doubling passes none.
bool RewardSystem::Pay(int32_t amount, const std::function<void()>& alongside) {
    if (Wallet::Trade(Decimal(amount), TradeReason::Reward, alongside) != TradeResult::Done) {
        return false;
    }
    ShowCash();
    return true;
}

void RewardSystem::ShowCash() {
    if (engine::Text* label = coinsText.Get()) {
        label->text = GameSettingsData::Instance().Cash().ToString();
    }
}

void RewardSystem::Claim() {
    // The button stays pressable until the panel is shown again; the stored claim keeps a second tap from
    // paying the day twice.
    if (Claimed()) {
        engine::Log().info("daily reward of day {} already claimed", Day());
        return;
    }
    const std::optional<int32_t> amount = TodaysAmount();
    if (!amount) {
        return;
    }
    // Read before paying, to pick the picture of the day that was paid.
    const int32_t day = Day();
    // Paid and marked claimed together: a kill in between can neither pay the day twice nor lose it.
    const bool paid = Pay(*amount, [this] {
        // Ties the claim to the weekday it is paid on. If the panel opened on Monday and the claim
        // comes after midnight, Tuesday is stored, and AdvanceDay on that Tuesday does not move
        // on.
        Store().SetString(FrontendStrings::PP_REWARD_DAY, GetWorld().GetClock().Now().DayOfWeekName());
        Store().SetInt(FrontendStrings::PP_CLAIM, 1);
    });
    if (!paid) {
        return;
    }
    if (engine::Text* label = congratesText.Get()) {
        label->text = std::to_string(*amount);
    }
    // TodaysAmount has already ruled out a negative day, so the cast is sound; a list with too few
    // pictures leaves the image as it was.
    if (engine::Image* image = congratsImage.Get(); image && static_cast<size_t>(day) < rewards.size()) {
        image->SetPicture(rewards[static_cast<size_t>(day)]);
    }
    if (engine::GameObject* panel = congratesPanel.Get()) {
        panel->SetActive(true);
    }
    // Set only once the payment is through, so a refused trade leaves nothing to double. It lives
    // in this object, not in the store.
    canDouble_ = true;
    if (MainMenu* menu = MainMenu::instance) {
        menu->RestRewardButton();
    }
    if (engine::Button* button = claimButton.Get()) {
        SetAnimating(button->GetGameObject(), false);
        button->interactable = false;
    }
}

// Pays nothing itself; the second payment is made in RewardDoubleCoins.
void RewardSystem::WatchAdToDoubleCoins() {
    AdRequests::ShowRewarded(REWARD_DOUBLE_COINS);
}

void RewardSystem::RewardDoubleCoins() {
    if (!canDouble_) {
        engine::Log().warn("daily reward: a doubling without a claim to double; nothing paid");
        return;
    }
    // Read again from the stored day, so it matches the claim as long as the day has not advanced
    // in between.
    const std::optional<int32_t> amount = TodaysAmount();
    if (!amount) {
        return;
    }
    if (!Pay(*amount)) {
        return;
    }
    // Cleared after the payment, so a trade the wallet refuses leaves the doubling open for
    // another try.
    canDouble_ = false;
    if (engine::Text* label = congratesText.Get()) {
        // Widened before multiplying, so the text cannot overflow: 2000000000 shows as 4000000000.
        label->text = std::to_string(2 * static_cast<int64_t>(*amount));
    }
    if (engine::Button* button = x2Button.Get()) {
        button->interactable = false;
    }
}
