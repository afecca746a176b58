/*
 * Keeps the chapter level selector in step with the stored preferences. Each level has an unlocked
 * string under the chapter key plus its index, such as "Chapter1Level3", while the bare chapter
 * key holds the selected level as an integer. SelectChpater sets GameMode, on which the rest
 * depends, and UnlockLevel redraws locks from the store. SelectLevel leaves the tapped level in
 * levelIndex, which the purchase and the ad reward later unlock.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/MenuKeys.h"
#include "game/core/Wallet.h"
#include "game/frontend/MainMenu.h"
#include "game/ui/AdRequests.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

// Gives null for an empty slot or a button without children, so callers test the result before
// using it.
engine::GameObject* LockIcon(const engine::Ref<engine::GameObject>& slot) {
    engine::GameObject* button = slot.Get();
    if (!button || button->GetTransform().ChildCount() == 0) {
        return nullptr;
    }
    return &button->GetTransform().GetChild(0)->GetGameObject();
}

// Turns an index outside the list, negative ones included, into null, since shines and levelPrices
// may differ in length from levelButtons.
template <class T> const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

} // namespace

std::string MainMenu::ChapterKey() const {
    if (GameMode == 1) {
        return MenuKeys::CHAPTER1_LEVEL;
    }
    if (GameMode == 2) {
        return MenuKeys::CHAPTER2_LEVEL;
    }
    return {};
}

// Every mode other than 1 gets the second chapter's count, 0 included, so callers check ChapterKey
// first.
int32_t MainMenu::ChapterLevels() const {
    return GameMode == 1 ? GameMode1Levels : GameMode2Levels;
}

void MainMenu::SelectChpater(int ind) {
    GameMode = ind;
    UnlockLevel();
}

// Redraws each lock and leaves levelIndex on the highest unlocked slot. If no slot is unlocked,
// levelIndex keeps its earlier value.
void MainMenu::UnlockLevel() {
    const std::string key = ChapterKey();
    if (key.empty()) {
        return;
    }
    TotalLevels = ChapterLevels();
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        engine::GameObject* lock = LockIcon(levelButtons[i]);
        if (Store().GetString(key + std::to_string(i)) == MenuKeys::UNLOCKED) {
            engine::Log().debug("Unlocked");
            if (lock) {
                lock->SetActive(false);
            }
            // Holds the index inside the chapter: with 5 levels, an unlocked slot 6 gives 4.
            levelIndex = static_cast<int32_t>(i) >= TotalLevels ? TotalLevels - 1 : static_cast<int32_t>(i);
            engine::Log().debug("levelIndex {}", levelIndex);
        } else if (lock) {
            lock->SetActive(true);
        }
    }
    SetShine(levelIndex);
}

// Clears every marker before lighting one, so at most one shows; an index outside the list leaves
// none lit.
void MainMenu::SetShine(int index) {
    for (const auto& shine : shines) {
        if (engine::GameObject* marker = shine.Get(); marker && marker->ActiveSelf()) {
            marker->SetActive(false);
        }
    }
    if (const auto* shine = At(shines, index); shine && shine->Get()) {
        shine->Get()->SetActive(true);
    }
}

void MainMenu::SelectLevel(int index) {
    const std::string key = ChapterKey();
    if (key.empty()) {
        return;
    }
    // Set before the lock test because UnlockLevelYes and RewardUnlockLevel act on this index
    // after the panel opens.
    levelIndex = index;
    if (Store().GetString(key + std::to_string(index)) == MenuKeys::UNLOCKED) {
        SetShine(index);
        Store().SetInt(key, index);
    } else if (index < ChapterLevels()) {
        if (engine::GameObject* panel = lockedlevelPanel.Get()) {
            panel->SetActive(true);
        }
        const int32_t* price = At(levelPrices, index);
        if (engine::Text* label = levelPriceText.Get(); label && price) {
            label->text = "YOU NEED " + std::to_string(*price) + " COINS TO UNLOCK THIS LEVEL.";
        }
        engine::Log().info("analytics: LevelSelection ButtonName=PlayLevel LevelIndex={}",
                           Store().GetInt(key, 0));
    } else {
        if (engine::GameObject* panel = coming.Get()) {
            panel->SetActive(true);
        }
        // The tapped index lies past the chapter's count, so this moves levelIndex back to an
        // unlocked level if there is one.
        UnlockLevel();
    }
}

// Needs a chosen chapter and does not check for one; both callers do so first. The unlocked level
// also becomes the selected one.
void MainMenu::StoreLevelUnlocked() {
    const std::string key = ChapterKey();
    Store().SetString(key + std::to_string(levelIndex), MenuKeys::UNLOCKED);
    Store().SetInt(key, levelIndex);
}

void MainMenu::UnlockLevelYes() {
    if (ChapterKey().empty()) {
        return;
    }
    const int32_t* price = At(levelPrices, levelIndex);
    if (!price) {
        engine::Log().error("MainMenu: level {} has no price, so it cannot be bought", levelIndex);
        return;
    }
    // The level and the coins paid for it commit together.
    const TradeResult paid = Wallet::Trade(TradeAmounts{{}, 0, -*price}, TradeReason::LevelUnlocked,
                                           [this] { StoreLevelUnlocked(); });
    if (paid == TradeResult::ShortOfCoins) {
        if (engine::GameObject* panel = notEnoughPanelLevel.Get()) {
            panel->SetActive(true);
        }
        return;
    }
    // Any other refusal ends here without a panel, leaving the display as it was.
    if (paid != TradeResult::Done) {
        return;
    }
    UpdateText();
    UnlockLevel();
}

// Only requests the ad; the unlocking itself is done by RewardUnlockLevel.
void MainMenu::WatchAdToUnlockLevel() {
    AdRequests::ShowRewarded("UnlockLevel");
}

// Takes no coins: it unlocks whichever level levelIndex holds at the time of the call.
void MainMenu::RewardUnlockLevel() {
    if (ChapterKey().empty()) {
        return;
    }
    StoreLevelUnlocked();
    UnlockLevel();
    if (engine::GameObject* panel = notEnoughPanelLevel.Get()) {
        panel->SetActive(false);
    }
}
