/*
 * Runs the player's on-screen interface: it fills labels and sliders from GameSettingsData, shows
 * and hides panels and notices, and passes button presses on to the registry, the wallet, the ad
 * requests and the scene manager. OnCreate publishes Instance and registers with Wallet,
 * OnFirstFrame sends the saved state out to the scene, and OnDestroyed withdraws both
 * registrations. Money takes a round trip: a button asks Wallet for a trade, and the labels are
 * redrawn through BalanceChanged. Panels and texts are mostly reached through SetShown and
 * SetLabel, which pass over references that are not assigned.
 */
#include "game/ui/GUIManage.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateRefCodec.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/AdRequests.h"
#include "game/ui/NoticeStack.h"
#include "game/ui/SleepFader.h"
#include "game/util/WaitTimer.h"
#include "services/bike/BikeController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace {
// The opening fade spends this long on its first colour and the next constant on its second, so
// the fader is gone after 1.5 seconds.
constexpr float START_FADE_STILL_SECONDS = 0.5f;
constexpr float START_FADE_SECONDS = 1.0f;
// The front end's place in the build list.
constexpr int MENU_BUILD_INDEX = 1;
} // namespace

void GUIManage::Reflect() {
    using engine::FIELD_RUNTIME;
    // The builder is kept in a variable because the Reflect helpers at the end add to the same
    // type. Fields marked FIELD_RUNTIME hold state of the running game, in contrast to the
    // settings and references around them.
    auto type = engine::Reflection::Instance().Register<GUIManage>("GUIManage");
    type.Field("amountToDeduct", &GUIManage::amountToDeduct)
        .Field("timer", &GUIManage::timer, FIELD_RUNTIME)
        .Field("deductionTime", &GUIManage::deductionTime)
        .Field("usedCarsParent", &GUIManage::usedCarsParent)
        .Field("usedCarUIPrefab", &GUIManage::usedCarUIPrefab)
        .Field("basesPanel", &GUIManage::basesPanel)
        .Field("payBill", &GUIManage::payBill)
        .Field("notEnoghCashPay", &GUIManage::notEnoghCashPay)
        .Field("computer", &GUIManage::computer)
        .Field("cash", &GUIManage::cash)
        .Field("gold", &GUIManage::gold)
        .Field("showroomPrice", &GUIManage::showroomPrice)
        .Field("sideUpgradePrice", &GUIManage::sideUpgradePrice)
        .Field("upperUpgradePrice", &GUIManage::upperUpgradePrice)
        .Field("showroomShortfall", &GUIManage::showroomShortfall)
        .Field("sideUpgradeShortfall", &GUIManage::sideUpgradeShortfall)
        .Field("upperUpgradeShortfall", &GUIManage::upperUpgradeShortfall)
        .Field("buyShowroomBtn", &GUIManage::buyShowroomBtn)
        .Field("buySideUpgradeBtn", &GUIManage::buySideUpgradeBtn)
        .Field("buyUpperUpgradeBtn", &GUIManage::buyUpperUpgradeBtn)
        .Field("updateCarPrice", &GUIManage::updateCarPrice)
        .Field("carRetailPrice", &GUIManage::carRetailPrice)
        .Field("carMinRange", &GUIManage::carMinRange)
        .Field("carMaxRange", &GUIManage::carMaxRange)
        .Field("priceWarning", &GUIManage::priceWarning)
        .Field("nameWarning", &GUIManage::nameWarning)
        .Field("maintainaceCost", &GUIManage::maintainaceCost)
        .Field("bills", &GUIManage::bills)
        .Field("guardHireText", &GUIManage::guardHireText)
        .Field("restockText", &GUIManage::restockText)
        .Field("wagesPaidText", &GUIManage::wagesPaidText)
        .Field("input_ShowroomName", &GUIManage::input_ShowroomName)
        .Field("input_CarSalePrice", &GUIManage::input_CarSalePrice)
        .Field("musicSlider", &GUIManage::musicSlider)
        .Field("sfxSlider", &GUIManage::sfxSlider)
        .Field("touchSensitivitySlider", &GUIManage::touchSensitivitySlider)
        .Field("autoSale", &GUIManage::autoSale)
        .Field("fader", &GUIManage::fader)
        .Field("fadeIn", &GUIManage::fadeIn)
        .Field("fadeOut", &GUIManage::fadeOut)
        .Field("placementBtn", &GUIManage::placementBtn)
        .Field("basesBtn", &GUIManage::basesBtn)
        .Field("restockBtn", &GUIManage::restockBtn)
        .Field("nothingToRestock", &GUIManage::nothingToRestock)
        .Field("carBuyBtn", &GUIManage::carBuyBtn)
        .Field("updateCarPriceBtn", &GUIManage::updateCarPriceBtn)
        .Field("carRotateBtn", &GUIManage::carRotateBtn)
        .Field("offerAcceptBtn", &GUIManage::offerAcceptBtn)
        .Field("addedforSale", &GUIManage::addedforSale)
        .Field("sleepWarning", &GUIManage::sleepWarning)
        .Field("loadingPanel", &GUIManage::loadingPanel)
        .Field("findCash", &GUIManage::findCash)
        .Field("pricingPanel", &GUIManage::pricingPanel)
        .Field("baseCarsPanel", &GUIManage::baseCarsPanel)
        .Field("deliveredCar", &GUIManage::deliveredCar)
        .Field("previousFirst", &GUIManage::previousFirst)
        .Field("notAnyCar", &GUIManage::notAnyCar)
        .Field("notEnoghCash", &GUIManage::notEnoghCash)
        .Field("notEnoghGold", &GUIManage::notEnoghGold)
        .Field("carEnterBtn", &GUIManage::carEnterBtn)
        .Field("carExitBtn", &GUIManage::carExitBtn)
        .Field("billsPanel", &GUIManage::billsPanel)
        .Field("priceIncreased", &GUIManage::priceIncreased)
        .Field("alreadyBillPaid", &GUIManage::alreadyBillPaid)
        .Field("showroomOpenCloseBtn", &GUIManage::showroomOpenCloseBtn)
        .Field("wagesPaid", &GUIManage::wagesPaid)
        .Field("loanApproved", &GUIManage::loanApproved)
        .Field("loanApprovedPanel", &GUIManage::loanApprovedPanel)
        .Field("offerPlaced", &GUIManage::offerPlaced)
        .Field("carSold", &GUIManage::carSold)
        .Field("billsPaid", &GUIManage::billsPaid)
        .Field("carStolen", &GUIManage::carStolen)
        .Field("guardHired", &GUIManage::guardHired)
        .Field("confirmPanel", &GUIManage::confirmPanel)
        .Field("confirmMessage", &GUIManage::confirmMessage)
        .Field("storeNotice", &GUIManage::storeNotice)
        .Field("storeNoticeText", &GUIManage::storeNoticeText)
        .Field("playerControls", &GUIManage::playerControls)
        .Field("carControls", &GUIManage::carControls)
        .Field("garageControls", &GUIManage::garageControls)
        .Field("currentBase", &GUIManage::currentBase, FIELD_RUNTIME)
        .Field("sleepFader", &GUIManage::sleepFader)
        .Field("waitTimer", &GUIManage::waitTimer)
        .Field("currentCar", &GUIManage::currentCar, FIELD_RUNTIME)
        .Field("billsPayable", &GUIManage::billsPayable, FIELD_RUNTIME)
        .Field("isShowroomOpen", &GUIManage::isShowroomOpen, FIELD_RUNTIME)
        // sequence and the two timer handles name running timelines; they have no data form.
        .Field("timer1", &GUIManage::timer1, FIELD_RUNTIME)
        .Operation("UpdateGUI", &GUIManage::UpdateGUI)
        .Operation("UpdateCarPriceText", &GUIManage::UpdateCarPriceText)
        .Operation("FadeOutFunction", &GUIManage::FadeOutFunction)
        .Operation("FadeInFunction", &GUIManage::FadeInFunction)
        .Operation("EnterCar", &GUIManage::EnterCar)
        .Operation("ExitCar", &GUIManage::ExitCar)
        .Operation("SwitchPlayer", &GUIManage::SwitchPlayer)
        .Operation("Pause", &GUIManage::Pause)
        .Operation("MainMenu", &GUIManage::MainMenu)
        .Operation("OnMusicVolumeChanged", &GUIManage::OnMusicVolumeChanged)
        .Operation("OnSFXVolumeChanged", &GUIManage::OnSFXVolumeChanged)
        .Operation("OnTouchSensitivityChanged", &GUIManage::OnTouchSensitivityChanged)
        .Operation("SetQualityLevel", &GUIManage::SetQualityLevel)
        .Operation("QualityLevel", &GUIManage::QualityLevel)
        .Operation("WatchInterstitialAd", &GUIManage::WatchInterstitialAd)
        .Operation("WatchRewardedAd", &GUIManage::WatchRewardedAd)
        .Operation("BuyCash", &GUIManage::BuyCash)
        .Operation("AddCash", &GUIManage::AddCash);
    ReflectStand(type);
    ReflectDayCycle(type);
    ReflectWorkshop(type);
    ReflectShowroom(type);
    ReflectConfirm(type);
    ReflectRestock(type);
}

// Instance and the wallet listener are set here, ahead of the first frame. OnDestroyed has to undo
// both, or they would go on pointing at a destroyed component.
void GUIManage::OnCreate() {
    Instance = this;
    WatchPriceField();
    WatchNameField();
    Wallet::SetListener(this);
    // Stores the default on a fresh install, so the rigs read the same sensitivity the slider will show.
    GameSettingsData& settings = GameSettingsData::Instance();
    settings.SetTouchSensitivity(settings.TouchSensitivity());
}

// Brings the scene in line with the saved settings. The used-bike entries come last because that
// step returns early without a registry, and nothing else may be lost by it.
void GUIManage::OnFirstFrame() {
    FadeOutFunction(START_FADE_STILL_SECONDS, START_FADE_SECONDS);

    GameSettingsData& settings = GameSettingsData::Instance();
    // Sends the saved state out once, so that listeners start from it without waiting for a
    // change. The purchase settings are stored as numbers, and anything above 0 counts as bought.
    DelegatesManager::OnAdjustVolume();
    DelegatesManager::ShowroomNameChanged();
    DelegatesManager::ShowroomPurchased(settings.ShowroomPurchased() > 0);
    DelegatesManager::ShowroomSideUpgrade(settings.ShowroomSideUpgrade() > 0);
    DelegatesManager::ShowroomUpperUpgrade(settings.ShowroomUpperFloorUpgrade() > 0);

    // The sliders are set without notifying, because their change handlers would store the value
    // just read and announce the volume again.
    if (engine::Slider* slider = musicSlider.Get()) {
        slider->SetValueWithoutNotify(settings.MusicVolume());
    }
    if (engine::Slider* slider = sfxSlider.Get()) {
        slider->SetValueWithoutNotify(settings.SFXVolume());
    }
    if (engine::Slider* slider = touchSensitivitySlider.Get()) {
        slider->SetValueWithoutNotify(settings.TouchSensitivity());
    }
    // Applies the saved level without storing it, unlike SetQualityLevel, so a level the engine
    // turns down here does not overwrite the player's setting.
    QualityLevel(settings.QualityLevel());
    UpdateGUI();

    GameManager* registry = GameManager::Instance;
    if (!registry) {
        engine::Log().warn("GUIManage: no registry in the scene, so no used-bike entries");
        return;
    }
    // Equal records share the id of the first of them, as the registry numbers its own additions.
    const std::vector<Car> used = registry->PlayerUsedCars();
    // For records A, B, A the entries get the ids 0, 1 and 0, since the search stops at the first
    // equal record.
    for (const Car& car : used) {
        AddUsedCarInScreen(static_cast<int>(std::find(used.begin(), used.end(), car) - used.begin()));
    }
}

// Instance is cleared only if it still names this object; another GUIManage may have been created
// in the meantime and must keep its place.
void GUIManage::OnDestroyed() {
    Wallet::ClearListener(this);
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GUIManage::BalanceChanged() {
    UpdateGUI();
}

// Puts the message in the one shared store notice. OnFrame uses it as well for notices from the
// preferences store, so a later message replaces an earlier one.
void GUIManage::TradeRefused(const std::string& message) {
    SetLabel(storeNoticeText, message);
    SetShown(storeNotice, true);
}

// Polls the preferences store for notices on each frame. There is a single notice panel, so of
// three notices waiting together the player sees the third.
void GUIManage::OnFrame() {
    const std::vector<std::string> notices = GetWorld().System<engine::Preferences>().TakeNotices();
    if (notices.empty()) {
        return;
    }
    // Without a panel the messages would vanish unseen, so each is written to the log. The call
    // below then has nothing to show and does no harm.
    if (!storeNotice) {
        for (const std::string& notice : notices) {
            engine::Log().warn("GUIManage: no store notice to show \"{}\"", notice);
        }
    }
    // The latest says what the player finds now; the log keeps them all.
    TradeRefused(notices.back());
}

// Does nothing for an unassigned or destroyed object, so callers need no check of their own.
// Objects whose parent carries a NoticeStack are treated differently only when they are shown
// while already active.
void GUIManage::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    engine::GameObject* target = object.Get();
    if (!target) {
        return;
    }
    // A notice told again while it is up is news again: it goes to the top with its whole time.
    const engine::Transform* parent = target->GetTransform().Parent();
    NoticeStack* notices = parent ? parent->GetGameObject().GetComponent<NoticeStack>() : nullptr;
    // ActiveSelf matters here: a notice that is down takes the ordinary path through SetActive,
    // and so does hiding. Setting an already active object active again would change nothing, so
    // the repeat has to go through the stack.
    if (shown && notices && target->ActiveSelf()) {
        notices->ShowAgain(*target);
        return;
    }
    target->SetActive(shown);
}

void GUIManage::SetLabel(const engine::Ref<engine::RichText>& label, const std::string& text) {
    if (engine::RichText* target = label.Get()) {
        target->text = text;
    }
}

// Forwards to the registry and is silently skipped in a scene without one.
void GUIManage::SetPlayerInputs(bool active) {
    if (GameManager* registry = GameManager::Instance) {
        registry->SetPlayerInputs(active);
    }
}

// Rewrites both balances and the showroom offers, whose prices and shortfalls depend on them. It
// reads everything afresh from the settings, so it can be called at any time and as often as
// needed.
void GUIManage::UpdateGUI() {
    const GameSettingsData& settings = GameSettingsData::Instance();
    SetLabel(cash, settings.Cash().ToString());
    SetLabel(gold, std::to_string(settings.Gold()));
    ShowShowroomOffers();
}

void GUIManage::UpdateCarPriceText(const std::string& price) {
    SetLabel(updateCarPrice, price);
}

// The two fade functions differ only in the order of the colours: this one goes to fadeIn first
// and ends on fadeOut, the other the reverse.
void GUIManage::FadeOutFunction(float stillTime, float duration) {
    Fade(fadeIn, stillTime, fadeOut, duration);
}

void GUIManage::FadeInFunction(float stillTime, float duration) {
    Fade(fadeOut, stillTime, fadeIn, duration);
}

// Plays two colour tweens in a row on the fader image and then hides it. The first is a tween
// towards its colour, not a jump, so the picture stands still during firstSeconds only if the
// image already has that colour.
void GUIManage::Fade(const engine::Color& first, float firstSeconds, const engine::Color& second,
                     float secondSeconds) {
    engine::Image* image = fader.Get();
    if (!image) {
        engine::Log().warn("GUIManage: no fader image, so no fade");
        return;
    }
    engine::GameObject& faderObject = image->GetGameObject();
    // The previous fade left the object hidden when it completed, so it has to be shown again
    // before the tweens start.
    faderObject.SetActive(true);
    const engine::Ref<engine::Image> target = image;
    // The callbacks run on later frames and therefore hold a Ref instead of the bare pointer: once
    // the image is destroyed, reading gives a clear colour and writing does nothing.
    auto getColor = [target] { return target ? target->color : engine::Color::Clear(); };
    auto setColor = [target](const engine::Color& color) {
        if (engine::Image* live = target.Get()) {
            live->color = color;
        }
    };
    engine::TweenSystem& tweens = GetWorld().System<engine::TweenSystem>();
    engine::TweenSequence& fade = tweens.NewSequence();
    fade.SetOwner(faderObject);
    fade.Append(tweens.ColorTo(&faderObject, getColor, setColor, first, firstSeconds))
        .Append(tweens.ColorTo(&faderObject, getColor, setColor, second, secondSeconds));
    const engine::Ref<engine::GameObject> faderRef = &faderObject;
    // The fader is hidden after a fade in either direction, so the final colour does not stay on
    // the screen once the sequence completes.
    fade.OnComplete([faderRef] { SetShown(faderRef, false); });
    sequence = fade;
}

// Hands control from the walking player to the bike. The bike is looked up before anything is
// changed, so without one the player keeps the walking controls and the enter button.
void GUIManage::EnterCar() {
    BikeController* bike = GameManager::Instance ? GameManager::Instance->GetCarController() : nullptr;
    if (!bike) {
        engine::Log().warn("GUIManage: no bike to get on");
        return;
    }
    SetShown(carEnterBtn, false);
    SetShown(playerControls, false);
    SetShown(carControls, true);
    SetShown(carExitBtn, true);
    SetShown(bike->rider, true);
    // ExitCar takes this back; the bike answers to the player only between the two calls.
    bike->SetCanControl(true);
    // The rider is the player now: the walking figure does not stay standing beside the bike.
    SetShown(GameManager::Instance->currentPlayer, false);
}

// Reverses EnterCar. The walking controls return before the registry is checked, so the player is
// not left with riding controls when there is none.
void GUIManage::ExitCar() {
    SetShown(carExitBtn, false);
    SetShown(carControls, false);
    SetShown(playerControls, true);
    GameManager* registry = GameManager::Instance;
    if (!registry) {
        engine::Log().warn("GUIManage: no registry to put the player back on foot");
        return;
    }
    // The walking figure was hidden on getting on, so it is made active again before it is placed.
    SetShown(registry->currentPlayer, true);
    registry->SetPlayerPosition();
    // The bike is optional here: the player is already back on foot, and only the rider and the
    // bike's control remain to be switched off.
    if (BikeController* bike = registry->GetCarController()) {
        SetShown(bike->rider, false);
        bike->SetCanControl(false);
    }
}

void GUIManage::SwitchPlayer(bool isTPS) {
    if (GameManager* registry = GameManager::Instance) {
        registry->SwitchPlayer(isTPS);
    }
    // The switch ended any placement; its buttons go with it.
    SetShown(placementBtn, false);
}

// Sets the speed of game time: 0 stops it, 0.5 runs it at half speed, 1 is normal. A negative,
// infinite or NaN scale is logged and leaves the current speed as it is.
void GUIManage::Pause(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        engine::Log().error("GUIManage: time scale {} refused; it must be 0 or more", scale);
        return;
    }
    // Only a full stop asks for an advertisement; slowing down or resuming does not. The request
    // is made before time stops.
    if (scale == 0.0f) {
        WatchInterstitialAd();
    }
    GetWorld().GetTime().timeScale = scale;
}

// Saves first, while the scene that holds the dealership's state is still loaded, and puts the
// loading panel up before asking for the menu scene.
void GUIManage::MainMenu() {
    GameManager::SaveDealership("leaving for the menu");
    SetShown(loadingPanel, true);
    GetWorld().System<engine::SceneManager>().LoadScene(MENU_BUILD_INDEX);
}

void GUIManage::OnMusicVolumeChanged() {
    if (engine::Slider* slider = musicSlider.Get()) {
        // The setting is stored before the announcement, so a listener that reads the volume from
        // the settings finds the new value. The effects slider below works the same way.
        GameSettingsData::Instance().SetMusicVolume(slider->Value());
        DelegatesManager::OnAdjustVolume();
    }
}

void GUIManage::OnSFXVolumeChanged() {
    if (engine::Slider* slider = sfxSlider.Get()) {
        GameSettingsData::Instance().SetSFXVolume(slider->Value());
        DelegatesManager::OnAdjustVolume();
    }
}

// Only stores the value; unlike the volumes, no change is announced.
void GUIManage::OnTouchSensitivityChanged() {
    if (engine::Slider* slider = touchSensitivitySlider.Get()) {
        GameSettingsData::Instance().SetTouchSensitivity(slider->Value());
    }
}

// Applies a level and remembers it. If the engine is at level 2 and turns down a request for 9,
// then 2 is what gets stored.
void GUIManage::SetQualityLevel(int index) {
    QualityLevel(index);
    // What the engine took, so a miswired button cannot store a level that does not exist.
    GameSettingsData::Instance().SetQualityLevel(GetWorld().GetApplication().QualityLevel());
}

// Applies a level for this session without storing it. The engine's level is read back afterwards,
// because that comparison is the only sign here that the request was not taken.
void GUIManage::QualityLevel(int index) {
    engine::Application& application = GetWorld().GetApplication();
    application.SetQualityLevel(index);
    if (application.QualityLevel() != index) {
        engine::Log().warn("GUIManage: there is no quality level {}; level {} applies", index,
                           application.QualityLevel());
    }
}

void GUIManage::WatchInterstitialAd() {
    AdRequests::ShowInterstitial();
}

void GUIManage::WatchRewardedAd(const std::string& str) {
    AdRequests::ShowRewarded(str);
}

// Trades gold for one of the shop's cash packs; an index without a pack is ignored.
void GUIManage::BuyCash(int index) {
    GameSettingsData& settings = GameSettingsData::Instance();
    const ::Shop* pack = settings.ShopAt(index);
    if (!pack) {
        return;
    }
    // The gold paid and the cash bought are one commit.
    if (Wallet::Trade({Decimal(pack->CashToBuy), -pack->PriceInGold}, TradeReason::GoldForCash) ==
        TradeResult::ShortOfGold) {
        SetShown(notEnoghGold, true);
    }
}

// The amount is signed, so it can also take cash away; ClampAtZero tells the wallet how to treat a
// deduction larger than the balance. The trade's result is not looked at.
void GUIManage::AddCash(int32_t amount) {
    Wallet::Trade(Decimal(amount), TradeReason::Reward, {}, Shortfall::ClampAtZero);
}
