#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Car.h"
#include "game/core/Wallet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class Image;
class InputField;
class RichText;
class Slider;
class Toggle;
} // namespace engine

class BaseHandler;
class SleepFader;
class WaitTimer;

// The dealership scene's one interface component: the references to every label, panel, button and notice
// of the in-game interface, and the handlers of its buttons, sliders and toggles. Everything else reaches it
// through Instance.
//
// Its operations are split by topic: the HUD, stand controls and settings here (GUIManage.cpp,
// GUIManageStand.cpp), the day cycle (GUIManageDayCycle.cpp), the workshop (GUIManageWorkshop.cpp) and the
// showroom itself (GUIManageShowroom.cpp).
class GUIManage : public engine::Component, public Wallet::Listener {
public:
    static void Reflect();

    // Set at creation, cleared when this component is destroyed: ads and purchases can finish after the
    // dealership scene has gone, and must then find no interface rather than a dead one.
    static inline GUIManage* Instance = nullptr;

    int32_t amountToDeduct = 0;
    float timer = 0.0f;
    float deductionTime = 0.0f;
    engine::Ref<engine::GameObject> usedCarsParent;
    engine::TemplateRef usedCarUIPrefab;
    engine::Ref<engine::GameObject> basesPanel;
    engine::Ref<engine::GameObject> payBill;
    engine::Ref<engine::GameObject> notEnoghCashPay;
    engine::Ref<engine::GameObject> computer;
    engine::Ref<engine::RichText> cash;
    engine::Ref<engine::RichText> gold;
    engine::Ref<engine::RichText> showroomPrice;
    engine::Ref<engine::RichText> sideUpgradePrice;
    engine::Ref<engine::RichText> upperUpgradePrice;
    // Beside each price: how much cash the player lacks for it, empty while it is within reach.
    engine::Ref<engine::RichText> showroomShortfall;
    engine::Ref<engine::RichText> sideUpgradeShortfall;
    engine::Ref<engine::RichText> upperUpgradeShortfall;
    // The buy buttons of those three, pressable only while the cash covers the price.
    engine::Ref<engine::GameObject> buyShowroomBtn;
    engine::Ref<engine::GameObject> buySideUpgradeBtn;
    engine::Ref<engine::GameObject> buyUpperUpgradeBtn;
    engine::Ref<engine::RichText> updateCarPrice;
    engine::Ref<engine::RichText> carRetailPrice;
    engine::Ref<engine::RichText> carMinRange;
    engine::Ref<engine::RichText> carMaxRange;
    engine::Ref<engine::RichText> priceWarning;
    // Says why a showroom name was not taken.
    engine::Ref<engine::RichText> nameWarning;
    engine::Ref<engine::RichText> maintainaceCost;
    engine::Ref<engine::RichText> bills;
    engine::Ref<engine::RichText> guardHireText;
    // The wages notice's message: it says the amount, and whether it was paid.
    engine::Ref<engine::RichText> wagesPaidText;
    engine::Ref<engine::InputField> input_ShowroomName;
    engine::Ref<engine::InputField> input_CarSalePrice;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Slider> touchSensitivitySlider;
    engine::Ref<engine::Toggle> autoSale;
    engine::Ref<engine::Image> fader;
    engine::Color fadeIn = engine::Color::Black();
    engine::Color fadeOut{0.0f, 0.0f, 0.0f, 0.0f};

    // Buttons, panels, notices and control sets. To show one is to activate it; notices hide themselves.
    engine::Ref<engine::GameObject> placementBtn;
    engine::Ref<engine::GameObject> basesBtn;
    engine::Ref<engine::GameObject> carBuyBtn;
    engine::Ref<engine::GameObject> updateCarPriceBtn;
    engine::Ref<engine::GameObject> carRotateBtn;
    engine::Ref<engine::GameObject> offerAcceptBtn;
    engine::Ref<engine::GameObject> addedforSale;
    engine::Ref<engine::GameObject> sleepWarning;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> findCash;
    engine::Ref<engine::GameObject> pricingPanel;
    engine::Ref<engine::GameObject> baseCarsPanel;
    engine::Ref<engine::GameObject> deliveredCar;
    engine::Ref<engine::GameObject> previousFirst;
    engine::Ref<engine::GameObject> notAnyCar;
    engine::Ref<engine::GameObject> notEnoghCash;
    engine::Ref<engine::GameObject> notEnoghGold;
    engine::Ref<engine::GameObject> carEnterBtn;
    engine::Ref<engine::GameObject> carExitBtn;
    engine::Ref<engine::GameObject> billsPanel;
    engine::Ref<engine::GameObject> priceIncreased;
    engine::Ref<engine::GameObject> alreadyBillPaid;
    engine::Ref<engine::GameObject> showroomOpenCloseBtn;
    engine::Ref<engine::GameObject> wagesPaid;
    engine::Ref<engine::GameObject> loanApproved;
    engine::Ref<engine::GameObject> loanApprovedPanel;
    engine::Ref<engine::GameObject> offerPlaced;
    engine::Ref<engine::GameObject> carSold;
    engine::Ref<engine::GameObject> billsPaid;
    engine::Ref<engine::GameObject> carStolen;
    engine::Ref<engine::GameObject> guardHired;
    // At an empty stand that held a new bike: buys the same bike again; its caption says which and for how
    // much.
    engine::Ref<engine::GameObject> restockBtn;
    engine::Ref<engine::RichText> restockText;
    engine::Ref<engine::GameObject> nothingToRestock;
    // Asks before a costly step; its message says what the step costs.
    engine::Ref<engine::GameObject> confirmPanel;
    engine::Ref<engine::RichText> confirmMessage;
    // Tells the player what happened to the stored game: a trade that could not be saved, a damaged save
    // kept aside. Its message label says which.
    engine::Ref<engine::GameObject> storeNotice;
    engine::Ref<engine::RichText> storeNoticeText;
    engine::Ref<engine::GameObject> playerControls;
    engine::Ref<engine::GameObject> carControls;
    engine::Ref<engine::GameObject> garageControls;

    // The stand whose volume the player is in, or none.
    engine::Ref<BaseHandler> currentBase;
    engine::Ref<SleepFader> sleepFader;
    engine::Ref<WaitTimer> waitTimer;
    // The record last chosen in the shop; all zero until then.
    Car currentCar;
    int32_t billsPayable = 0;
    bool isShowroomOpen = false;
    engine::TweenHandle sequence;
    engine::SequenceHandle deductionTimerHandle;
    engine::SequenceHandle sleepWarningHandle;
    float timer1 = 0.0f;

    // For everyone who switches the interface's objects: a reference left unset in the scene is skipped.
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    static void SetLabel(const engine::Ref<engine::RichText>& label, const std::string& text);

    // HUD, fades, view, pause, menu, settings, ads (GUIManage.cpp).
    void UpdateGUI();
    void UpdateCarPriceText(const std::string& price);
    void FadeOutFunction(float stillTime, float duration);
    void FadeInFunction(float stillTime, float duration);
    void EnterCar();
    void ExitCar();
    void SwitchPlayer(bool isTPS);
    void Pause(float scale);
    void MainMenu();
    void OnMusicVolumeChanged();
    void OnSFXVolumeChanged();
    void OnTouchSensitivityChanged();
    void SetQualityLevel(int index);
    void QualityLevel(int index);
    void WatchInterstitialAd();
    void WatchRewardedAd(const std::string& str);
    void BuyCash(int index);
    void AddCash(int32_t amount);

    // The pricing panel, offers and stand placement (GUIManageStand.cpp).
    void OpenPricingPanel(bool isUpdate);
    void PricingDone();
    // Closes the panel without a new price: the stand keeps the price it had.
    void CancelPricing();
    void AutoSaleToggle();
    void AcceptOfferedPrice();
    void RejectOfferedPrice();
    void RotateCar(bool isRight);
    void StartPlacing(int index);
    void PlaceBase();
    void CancelBase();

    // Day cycle, bills and loan (GUIManageDayCycle.cpp).
    void GoToSleep();
    void SkipSleep();
    void OpenBillsPanel();
    void PayBills();
    void GiveLoan();
    void StartDeductionTimer();
    // Lets a scene run the deduction only while something lasts (the showroom being open); the time already
    // counted is kept for the next start.
    void StopDeductionTimer();
    void DeductionTimer();
    void SleepWarning();

    // Workshop and the used-vehicle list (GUIManageWorkshop.cpp).
    void GoToGarage();
    void AddMaintainaceCost(int32_t cost);
    void PlayerCarMaintained();
    void IncreaseUsedPriceByMaintainace();
    void ChangeTyre(int index);
    void DoneMaintainace();
    void AddPlayerCarForSale();
    void AddUsedCarInScreen(int id);
    void RemoveUsedCarFromScreen(int index);
    void ResetUsedCarInScreen();
    void CheckUsedCarScreenEmpty();

    // Showroom ownership, upgrades, name, opening (GUIManageShowroom.cpp).
    void BuyShowroom(engine::GameObject* _obj);
    void BuyShowroomSideUpgrade();
    void BuyShowroomUpperFloorUpgrade();
    void ChangeShowroomName();
    void CancelShowroomName();
    void SetPlayerInputsOnEditNameClose();
    void OpenCloseShowroom();

    // Restocking (GUIManageRestock.cpp): an empty stand takes the new bike it last held again, on sale at
    // the price it had, in one press; the computer restocks every such stand at once, its total asked first.
    // A purchase over a tenth of the cash asks first.
    void ShowRestockButton(const BaseHandler* stand);
    void RestockStand();
    void RestockAll();

    // Costly steps ask first (GUIManageConfirm.cpp): the panel says what the step costs, Confirm carries it
    // out, Cancel drops it. A new question replaces one still open.
    void AskToConfirm(const std::string& message, std::function<void()> action);
    void ConfirmPending();
    void CancelPending();
    // A purchase over a tenth of the cash is large enough to ask about.
    static bool IsLargePurchase(int32_t price);
    // The gold held buys no cash pack: with the showroom shut until the bill is paid, nothing on the stands
    // or in the workshop can be sold, so gold was the one way left to pay it.
    static bool NoGoldForCash();

    // The balances changed: the HUD shows them (UpdateGUI).
    void BalanceChanged() override;
    // A trade that could not happen for the store: the store notice says why.
    void TradeRefused(const std::string& message) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    // Shows what the store has to tell the player.
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Each topic's file registers the handlers it defines.
    static void ReflectStand(engine::TypeBuilder<GUIManage>& type);
    static void ReflectDayCycle(engine::TypeBuilder<GUIManage>& type);
    static void ReflectWorkshop(engine::TypeBuilder<GUIManage>& type);
    static void ReflectShowroom(engine::TypeBuilder<GUIManage>& type);
    static void ReflectConfirm(engine::TypeBuilder<GUIManage>& type);
    static void ReflectRestock(engine::TypeBuilder<GUIManage>& type);
    // Buys the stands' last bikes again in one trade and puts them on sale at their last prices.
    void RestockNow(const std::vector<engine::Ref<BaseHandler>>& stands);
    void BuyShowroomConfirmed(const engine::Ref<engine::GameObject>& obj);
    // The showroom page's prices, what the cash lacks for each, and whether each can be pressed.
    void ShowShowroomOffers();
    // Offers the loan without an ad to a player who cannot pay the bill and has no gold to trade for cash.
    void OfferLoanWhenStuck();
    // Tells the player why the price and name fields left out what was typed.
    void WatchPriceField();
    void WatchNameField();
    void ShowNameWarning(const std::string& text);
    // Scene calls pass objects as references; this hands one on to BuyShowroom.
    void BuyShowroomAt(const engine::Ref<engine::GameObject>& obj) { BuyShowroom(obj.Get()); }
    // The registry's, when there is one.
    static void SetPlayerInputs(bool active);
    std::function<void()> pendingAction;
    // The band of the bike being priced, lowest and highest allowed.
    std::pair<int32_t, int32_t> pricingBand{0, 0};
    void PutUpForSale(BaseHandler& stand, int32_t price);
    void PriceTyped(const std::string& text);
    void Fade(const engine::Color& first, float firstSeconds, const engine::Color& second,
              float secondSeconds);
};
