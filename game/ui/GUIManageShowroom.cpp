#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Strings.h"
#include "game/core/Wallet.h"
#include "game/ui/GUIManage.h"

namespace {

constexpr float UNAVAILABLE_CAPTION_ALPHA = 0.45f;

// One of the three things the computer sells, with its stored flag (bought when greater than 0) and the
// row of the computer's showroom page that offers it.
struct Purchasable {
    const char* name;
    int32_t price;
    TradeReason reason;
    int32_t (GameSettingsData::*bought)() const;
    void (GameSettingsData::*setBought)(int32_t);
    engine::Ref<engine::GameObject> GUIManage::*button;
    engine::Ref<engine::RichText> GUIManage::*priceLabel;
    engine::Ref<engine::RichText> GUIManage::*shortfall;
};

constexpr Purchasable SHOWROOM{"showroom",
                               GameSettingsData::SHOWROOM_PRICE,
                               TradeReason::ShowroomBought,
                               &GameSettingsData::ShowroomPurchased,
                               &GameSettingsData::SetShowroomPurchased,
                               &GUIManage::buyShowroomBtn,
                               &GUIManage::showroomPrice,
                               &GUIManage::showroomShortfall};
constexpr Purchasable SIDE_UPGRADE{"side hall",
                                   GameSettingsData::SHOWROOM_SIDE_UPGRADE_PRICE,
                                   TradeReason::SideUpgradeBought,
                                   &GameSettingsData::ShowroomSideUpgrade,
                                   &GameSettingsData::SetShowroomSideUpgrade,
                                   &GUIManage::buySideUpgradeBtn,
                                   &GUIManage::sideUpgradePrice,
                                   &GUIManage::sideUpgradeShortfall};
constexpr Purchasable UPPER_FLOOR_UPGRADE{"upper floor",
                                          GameSettingsData::SHOWROOM_UPPER_FLOOR_UPGRADE_PRICE,
                                          TradeReason::UpperFloorBought,
                                          &GameSettingsData::ShowroomUpperFloorUpgrade,
                                          &GameSettingsData::SetShowroomUpperFloorUpgrade,
                                          &GUIManage::buyUpperUpgradeBtn,
                                          &GUIManage::upperUpgradePrice,
                                          &GUIManage::upperUpgradeShortfall};

// Charges the price and stores the purchase. Something already bought is neither charged nor announced
// again; too little cash shows the notice and changes nothing.
bool Purchase(const Purchasable& item, const engine::Ref<engine::GameObject>& notEnoughCash) {
    GameSettingsData& settings = GameSettingsData::Instance();
    if ((settings.*item.bought)() > 0) {
        engine::Log().info("the {} is already bought; nothing charged", item.name);
        return false;
    }
    // The flag is stored in the same commit as the payment: never one without the other.
    const TradeResult paid = Wallet::Trade(-Decimal(item.price), item.reason,
                                           [&] { (settings.*item.setBought)(GameSettingsData::ONE); });
    if (paid == TradeResult::ShortOfCash) {
        GUIManage::SetShown(notEnoughCash, true);
    }
    return paid == TradeResult::Done;
}

// Something bought already or out of reach is answered at once, without a question first.
bool WorthAsking(const Purchasable& item) {
    const GameSettingsData& settings = GameSettingsData::Instance();
    return (settings.*item.bought)() <= 0 && settings.Cash() >= Decimal(item.price);
}

} // namespace

// Out of reach, a row looks it: its button cannot be pressed, and the row says how much is missing.
void GUIManage::ShowShowroomOffers() {
    const Decimal cashHeld = GameSettingsData::Instance().Cash();
    for (const Purchasable* item : {&SHOWROOM, &SIDE_UPGRADE, &UPPER_FLOOR_UPGRADE}) {
        SetLabel(this->*item->priceLabel, std::to_string(item->price));
        const Decimal price(item->price);
        const bool affordable = cashHeld >= price;
        SetLabel(this->*item->shortfall,
                 affordable ? std::string() : "You need $" + (price - cashHeld).ToString() + " more");
        const engine::GameObject* button = (this->*item->button).Get();
        if (auto* press = button ? button->GetComponent<engine::Button>() : nullptr) {
            press->interactable = affordable;
        }
        // The caption fades with its button.
        if (button) {
            for (const engine::Transform* child : button->GetTransform().Children()) {
                if (auto* caption = child->GetGameObject().GetComponent<engine::Text>()) {
                    caption->color.a = affordable ? 1.0f : UNAVAILABLE_CAPTION_ALPHA;
                }
            }
        }
    }
}

void GUIManage::ReflectShowroom(engine::TypeBuilder<GUIManage>& type) {
    type.Operation("BuyShowroom", &GUIManage::BuyShowroomAt)
        .Operation("BuyShowroomSideUpgrade", &GUIManage::BuyShowroomSideUpgrade)
        .Operation("BuyShowroomUpperFloorUpgrade", &GUIManage::BuyShowroomUpperFloorUpgrade)
        .Operation("ChangeShowroomName", &GUIManage::ChangeShowroomName)
        .Operation("CancelShowroomName", &GUIManage::CancelShowroomName)
        .Operation("SetPlayerInputsOnEditNameClose", &GUIManage::SetPlayerInputsOnEditNameClose)
        .Operation("OpenCloseShowroom", &GUIManage::OpenCloseShowroom);
}

// Building costs more than a day's trade and a showroom adds a bill every night: the player is told both
// before paying.
void GUIManage::BuyShowroom(engine::GameObject* _obj) {
    if (!WorthAsking(SHOWROOM)) {
        Purchase(SHOWROOM, notEnoghCash);
        return;
    }
    const engine::Ref<GUIManage> ui(this);
    const engine::Ref<engine::GameObject> owned(_obj);
    AskToConfirm("Buy this showroom for $" + std::to_string(SHOWROOM.price) + "? It adds a bill of $" +
                     std::to_string(GameSettingsData::BILLS_PAYMENT_AMOUNT) +
                     " every night, and it cannot open while a bill is due.",
                 [ui, owned] {
                     if (ui) {
                         ui->BuyShowroomConfirmed(owned);
                     }
                 });
}

void GUIManage::BuyShowroomConfirmed(const engine::Ref<engine::GameObject>& obj) {
    if (!Purchase(SHOWROOM, notEnoghCash)) {
        return;
    }
    SetShown(obj, true);
    DelegatesManager::ShowroomPurchased(GameSettingsData::Instance().ShowroomPurchased() > 0);
    // An owned showroom's sign no longer offers it for sale.
    DelegatesManager::ShowroomNameChanged();
    UpdateGUI();
}

namespace {

void AskToBuildExtension(GUIManage& ui, const Purchasable& item, void (*built)(bool)) {
    if (!WorthAsking(item)) {
        Purchase(item, ui.notEnoghCash);
        return;
    }
    const engine::Ref<GUIManage> ref(&ui);
    ui.AskToConfirm("Build the " + std::string(item.name) + " for $" + std::to_string(item.price) + "?",
                    [ref, &item, built] {
                        if (ref && Purchase(item, ref->notEnoghCash)) {
                            built(true);
                            ref->UpdateGUI();
                        }
                    });
}

} // namespace

void GUIManage::BuyShowroomSideUpgrade() {
    AskToBuildExtension(*this, SIDE_UPGRADE, &DelegatesManager::ShowroomSideUpgrade);
}

void GUIManage::BuyShowroomUpperFloorUpgrade() {
    AskToBuildExtension(*this, UPPER_FLOOR_UPGRADE, &DelegatesManager::ShowroomUpperUpgrade);
}

void GUIManage::WatchNameField() {
    engine::InputField* input = input_ShowroomName.Get();
    if (!input) {
        return;
    }
    const engine::Ref<GUIManage> ui(this);
    const engine::Ref<engine::InputField> field(input);
    input->AddRefusedListener([ui, field](engine::InputRefusal, const std::string&) {
        // A name field takes any character, so only its limit refuses.
        if (ui && field) {
            ui->ShowNameWarning(
                fmt::format("{} {}", Strings::STR_NAME_LENGTH_WARNING, field->CharacterLimit()));
        }
    });
}

void GUIManage::ShowNameWarning(const std::string& text) {
    if (engine::RichText* label = nameWarning.Get()) {
        label->text = text;
        label->GetGameObject().SetActive(!text.empty());
    }
}

void GUIManage::ChangeShowroomName() {
    const engine::InputField* field = input_ShowroomName.Get();
    if (!field) {
        return;
    }
    // Spaces alone would put a blank sign over the showroom.
    if (engine::IsBlank(field->GetText())) {
        ShowNameWarning(Strings::STR_NAME_BLANK_WARNING);
        return;
    }
    ShowNameWarning("");
    GameSettingsData::Instance().SetShowroomName(field->GetText());
    DelegatesManager::ShowroomNameChanged();
}

void GUIManage::CancelShowroomName() {
    ShowNameWarning("");
    DelegatesManager::ShowroomNameChanged();
}

void GUIManage::SetPlayerInputsOnEditNameClose() {
    // While the computer is open it keeps the player still; it gives walking back when it closes.
    if (computer && computer->ActiveInScene()) {
        return;
    }
    SetPlayerInputs(true);
}

void GUIManage::OpenCloseShowroom() {
    if (isShowroomOpen) {
        isShowroomOpen = false;
        DelegatesManager::ShowroomOpen(false);
    } else if (GameSettingsData::Instance().IsBillsPayable()) {
        SetShown(payBill, true);
        return;
    } else {
        isShowroomOpen = true;
        DelegatesManager::ShowroomOpen(true);
    }
    SetShown(showroomOpenCloseBtn, false);
}
