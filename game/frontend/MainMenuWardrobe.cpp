/*
 * Runs the hair, cloth, eyes and diaper pickers through one shared path. CategoryOf binds a
 * category's lists, buttons and index, and Redraw, Select and Buy work on that description. A tap
 * goes to Select, which previews the item and remembers its index; the buy methods then use that
 * index. The store keeps an unlocked string under the category key plus the item index, and the
 * chosen item as an integer under the key alone.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettingsData.h"
#include "game/core/MenuKeys.h"
#include "game/core/Wallet.h"
#include "game/frontend/MainMenu.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

// Ignores an index outside the list, so a model list shorter than its button list is harmless.
void SetShownAt(const std::vector<engine::Ref<engine::GameObject>>& list, int index, bool shown) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        SetShown(list[static_cast<size_t>(index)], shown);
    }
}

} // namespace

// One wardrobe category: its stored prefix and key, its buttons, models, prices, buy button and remembered
// index, where its buttons keep their lock icon, whether they carry a picture, and the buy buttons a tap
// hides.
struct MainMenu::Category {
    const char* key;
    // These references bind to the menu's own members, so a Category must not outlive the menu;
    // each call builds a new one.
    std::vector<engine::Ref<engine::GameObject>>& buttons;
    std::vector<engine::Ref<engine::GameObject>>& models;
    std::vector<int32_t>& prices;
    engine::Ref<engine::GameObject>& buyButton;
    // Being a reference, it lets Select update a member such as hairsIndex even through a const
    // Category.
    int32_t& index;
    int lockChild;
    bool hasPicture;
    std::vector<engine::Ref<engine::GameObject>*> hiddenBuyButtons;
};

MainMenu::Category MainMenu::CategoryOf(const char* prefix) {
    // As a std::string the prefix is compared by its characters, not by its address.
    const std::string p = prefix;
    if (p == MenuKeys::HAIR) {
        return {MenuKeys::HAIR,
                hairButtons,
                hairs,
                hairPrices,
                buyHairsButton,
                hairsIndex,
                1,
                true,
                {&buyEyesButton, &buyclothButton}};
    }
    if (p == MenuKeys::CLOTH) {
        return {MenuKeys::CLOTH,
                clothButtons,
                cloths,
                clothPrices,
                buyclothButton,
                clothsIndex,
                1,
                true,
                {&buyEyesButton, &buyHairsButton}};
    }
    if (p == MenuKeys::EYES) {
        return {MenuKeys::EYES,
                eyesButtons,
                eyes,
                eyesPrices,
                buyEyesButton,
                eyesIndex,
                0,
                true,
                {&buyclothButton, &buyHairsButton}};
    }
    // Any prefix not matched above also ends up here. This category swaps no picture and hides no
    // other buy button.
    return {MenuKeys::DIPER, diperButtons, dipers, dipersPrices, buyDiperButton, diperIndex, 0, false, {}};
}

// Shows one model and redraws every lock from the store. It changes neither the remembered index
// nor the saved choice.
void MainMenu::Redraw(const Category& category, int index) {
    for (size_t i = 0; i < category.buttons.size(); ++i) {
        // Done before the button test, so a model is hidden even when its button is missing.
        SetShownAt(category.models, static_cast<int>(i), false);
        engine::GameObject* button = category.buttons[i].Get();
        if (!button) {
            continue;
        }
        const bool owned =
            Store().GetString(std::string(category.key) + std::to_string(i)) == MenuKeys::UNLOCKED;
        // A button with too few children keeps its look: lock child 1 needs at least two children.
        if (category.lockChild < button->GetTransform().ChildCount()) {
            button->GetTransform().GetChild(category.lockChild)->GetGameObject().SetActive(!owned);
        }
        if (category.hasPicture) {
            if (auto* image = button->GetComponent<engine::Image>()) {
                image->SetPicture(owned ? unlockedSprite : lockedSprite);
            }
        }
    }
    // Comes after the loop, which would hide it again. Ownership is not asked, so a locked item
    // can be previewed; an index outside the list shows no model.
    SetShownAt(category.models, index, true);
}

void MainMenu::Select(const Category& category, int index) {
    Redraw(category, index);
    if (Store().GetString(std::string(category.key) + std::to_string(index)) == MenuKeys::UNLOCKED) {
        SetShown(category.buyButton, false);
        SetShown(nextButton, true);
        // Saved only for an owned item, so previewing a locked one leaves the stored choice alone.
        Store().SetInt(category.key, index);
    } else {
        SetShown(category.buyButton, true);
        SetShown(nextButton, false);
    }
    // Remembered for locked items too, because the buy methods take their index from here.
    category.index = index;
    // The buy buttons of other categories go away, so the one left on screen matches the item just
    // tapped.
    for (engine::Ref<engine::GameObject>* other : category.hiddenBuyButtons) {
        SetShown(*other, false);
    }
}

void MainMenu::Buy(const Category& category, int index) {
    // Checked before the price is read, since the remembered index comes from a tap and the price
    // list may be shorter than the buttons.
    if (index < 0 || static_cast<size_t>(index) >= category.prices.size()) {
        engine::Log().error("MainMenu: {} item {} has no price, so it cannot be bought", category.key, index);
        return;
    }
    const int32_t price = category.prices[static_cast<size_t>(index)];
    // The item and the coins paid for it commit together.
    const TradeResult paid = Wallet::Trade(TradeAmounts{{}, 0, -price}, TradeReason::WardrobeItemBought, [&] {
        Store().SetString(std::string(category.key) + std::to_string(index), MenuKeys::UNLOCKED);
        // Eyes record the choice inside the trade as well; the other categories get theirs from
        // the Select call after a completed trade.
        if (std::string(category.key) == MenuKeys::EYES) {
            Store().SetInt(MenuKeys::EYES, index);
        }
    });
    if (paid == TradeResult::ShortOfCoins) {
        SetShown(notEnoughPanel, true);
        SetShown(Baby, false);
    } else if (paid == TradeResult::Done) {
        // The item is now unlocked in the store, so Select hides the buy button, shows nextButton
        // and saves the choice.
        Select(category, index);
        UpdateText();
    }
    // Runs for every trade result, so the tapped model stays shown after a refusal as well.
    Redraw(category, index);
}

// This and the three methods below only redraw, leaving the buy button, nextButton and the saved
// choice untouched.
void MainMenu::HairActive(int index) {
    Redraw(CategoryOf(MenuKeys::HAIR), index);
}

void MainMenu::ClothActive(int index) {
    Redraw(CategoryOf(MenuKeys::CLOTH), index);
}

void MainMenu::EyesActive(int index) {
    Redraw(CategoryOf(MenuKeys::EYES), index);
}

void MainMenu::DiperActive(int index) {
    Redraw(CategoryOf(MenuKeys::DIPER), index);
}

void MainMenu::SelectHair(int hairIndex) {
    Select(CategoryOf(MenuKeys::HAIR), hairIndex);
}

void MainMenu::SelectCloth(int clothIndex) {
    Select(CategoryOf(MenuKeys::CLOTH), clothIndex);
}

void MainMenu::SelectEyes(int index) {
    Select(CategoryOf(MenuKeys::EYES), index);
}

void MainMenu::SelectDiper(int index) {
    Select(CategoryOf(MenuKeys::DIPER), index);
}

// Buys the hair remembered by the last SelectHair; before any tap that is the index's starting
// value, 0. The other three work alike.
void MainMenu::BuyHair() {
    Buy(CategoryOf(MenuKeys::HAIR), hairsIndex);
}

void MainMenu::BuyCloth() {
    Buy(CategoryOf(MenuKeys::CLOTH), clothsIndex);
}

void MainMenu::BuyEyes() {
    Buy(CategoryOf(MenuKeys::EYES), eyesIndex);
}

void MainMenu::BuyDiper() {
    Buy(CategoryOf(MenuKeys::DIPER), diperIndex);
}

// Dresses the character in the saved hair, cloth and eyes, using item 0 where none was saved.
// Diapers are not redrawn here.
void MainMenu::Play() {
    HairActive(Store().GetInt(MenuKeys::HAIR, 0));
    ClothActive(Store().GetInt(MenuKeys::CLOTH, 0));
    EyesActive(Store().GetInt(MenuKeys::EYES, 0));
    SetShown(mainBaby, false);
}

void MainMenu::SelectPlayer(int playerNo) {
    GameSettingsData::Instance().SetPlayerType(playerNo);
}

// Refreshes the level locks for the next step; with no chapter chosen, UnlockLevel returns at
// once.
void MainMenu::NextPlayerSelection() {
    UnlockLevel();
}
