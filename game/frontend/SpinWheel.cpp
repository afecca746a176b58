/*
 * Runs a spin from the button to the payout, and the wait for a free one. SpinWheelClick takes a
 * stored spin and sets the speed, OnFrame turns and slows the disc and then arms the SpinArrow,
 * and the pointer's reading comes back through SpinWheelCheck as the amount to pay. While
 * isSpinWheel or the pointer's isSpin is set, another spin is refused. Beside this, WaitRefresh
 * compares the clock with the stored time of the last spin, showing a countdown or granting a
 * spin. It ends once a spin is held, so SpinWheelCheck starts it again after a win.
 */
#include "game/frontend/SpinWheel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/CoinBalance.h"
#include "game/frontend/FrontendStrings.h"
#include "game/frontend/SpinArrow.h"
#include "game/frontend/SpinTime.h"
#include "game/ui/AdRequests.h"

#include <cmath>
#include <string>

namespace {

engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.Get()) {
        shown->text = text;
    }
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

} // namespace

void SpinWheel::Reflect() {
    engine::Reflection::Instance()
        .Register<SpinWheel>("SpinWheel")
        .Field("spin", &SpinWheel::spin)
        .Field("arrow", &SpinWheel::arrow)
        .Field("isSpinWheel", &SpinWheel::isSpinWheel, engine::FIELD_RUNTIME)
        .Field("spinAmount", &SpinWheel::spinAmount, engine::FIELD_RUNTIME)
        .Field("spinReward", &SpinWheel::spinReward, engine::FIELD_RUNTIME)
        .Field("congratePanel", &SpinWheel::congratePanel)
        .Field("congrateMsg", &SpinWheel::congrateMsg)
        .Field("timeLeft", &SpinWheel::timeLeft)
        .Field("timeMainText", &SpinWheel::timeMainText)
        .Field("spinAmounText", &SpinWheel::spinAmounText)
        .Field("spinButton", &SpinWheel::spinButton)
        .Field("otherPanel", &SpinWheel::otherPanel)
        .Field("coinsText", &SpinWheel::coinsText)
        .Field("congrateSound", &SpinWheel::congrateSound)
        .Field("backButton", &SpinWheel::backButton)
        .Field("getCoinsButton", &SpinWheel::getCoinsButton)
        .Operation("SpinWheelClick", &SpinWheel::SpinWheelClick)
        .Operation("SpinWheelCheck", &SpinWheel::SpinWheelCheck)
        .Operation("WatchAdsSpin", &SpinWheel::WatchAdsSpin)
        .Operation("RewardSpin", &SpinWheel::RewardSpin)
        .Operation("DoubleCoins", &SpinWheel::DoubleCoins)
        .Operation("RewardCoins", &SpinWheel::RewardCoins)
        .Operation("GivethreeSpin", &SpinWheel::GivethreeSpin);
}

int32_t SpinWheel::Spins() {
    return Store().GetInt(FrontendStrings::PP_SPIN, 0);
}

// Takes a negative change for a spin used. The label is filled by reading the store again, so it
// shows what was really kept.
void SpinWheel::AddSpins(int32_t change) {
    Store().SetInt(FrontendStrings::PP_SPIN, Spins() + change);
    SetText(spinAmounText, std::to_string(Spins()));
}

void SpinWheel::GrantSpin() {
    SetActive(spinButton, true);
    SetActive(otherPanel, false);
    AddSpins(1);
    SetActive(timeMainText, false);
}

void SpinWheel::OnActivate() {
    StartWaitRefresh();
    SetText(spinAmounText, std::to_string(Spins()));
    // The balance shows from the start, not only after a win.
    ShowCoins();
    if (Spins() > 0) {
        SetActive(spinButton, true);
        SetActive(otherPanel, false);
    } else {
        // Without spins only this panel is switched on here; WaitRefresh decides about the spin
        // button and the countdown.
        SetActive(otherPanel, true);
    }
    // A wheel neither turning nor waiting for its pointer can be spun again, also after a segment that could
    // not be paid left it at rest.
    const SpinArrow* pointer = arrow.Get();
    if (!isSpinWheel && !(pointer && pointer->isSpin)) {
        SetSpinButtonInteractable(true);
    }
}

void SpinWheel::StartWaitRefresh() {
    // One refresh at a time, so the countdown ticks once a second however often it is restarted.
    StopSequence(refresh_);
    refresh_ = StartSequence(WaitRefresh());
}

// One pass a second for as long as no spin is held. After a spin at 36000 s, a pass at 37800 s has
// 1800 s remaining and shows "0:30:0"; at 39600 s nothing remains and a spin is granted.
engine::Sequence SpinWheel::WaitRefresh() {
    for (;;) {
        time = GetWorld().GetClock().Now();
        const float secondsOfDay = SpinTime::SecondsOfDay(time);
        const float lastSpin = Store().GetFloat(FrontendStrings::PP_TIME_SPIN, 0.0f);
        // The clock has wrapped past midnight since the last spin: one spin at once, until the next spin.
        if (secondsOfDay - lastSpin <= 0.0f && !isGetSpin) {
            isGetSpin = true;
            GrantSpin();
            co_return;
        }
        if (Spins() != 0) {
            co_return;
        }
        const float remaining = SpinTime::Remaining(secondsOfDay, lastSpin);
        if (remaining > 0.0f) {
            SetText(timeLeft, SpinTime::CountdownText(remaining));
            SetActive(spinButton, false);
            SetActive(timeMainText, true);
        } else {
            // The loop goes on after this grant; the check of Spins() above is what ends it.
            GrantSpin();
        }
        co_await engine::WaitSeconds{1.0};
    }
}

void SpinWheel::SpinWheelClick() {
    const SpinArrow* pointer = arrow.Get();
    // The button's state alone is not relied on: a spin needs one in store, a disc at rest and a
    // pointer that has finished reading.
    if (Spins() < 1 || isSpinWheel || (pointer && pointer->isSpin)) {
        engine::Log().warn("SpinWheel: a spin was asked for with {} spins while the wheel was {}", Spins(),
                           isSpinWheel ? "turning" : "at rest");
        return;
    }
    spinAmount = static_cast<float>(GetWorld().GetRandom().Range(MIN_START_SPEED, MAX_START_SPEED));
    isSpinWheel = true;
    isGetSpin = false;
    Store().SetFloat(FrontendStrings::PP_TIME_SPIN, SpinTime::SecondsOfDay(time));
    // The spin is used up at the start, not at the win, so a turn that is broken off does not give
    // it back.
    AddSpins(-1);
    SetActive(timeMainText, false);
    SetSpinButtonInteractable(false);
    if (engine::AudioSource* sound = TurningSound()) {
        sound->Play();
    }
    // Hidden for the length of the turn; SpinWheelCheck brings both back.
    SetActive(backButton, false);
    SetActive(getCoinsButton, false);
    engine::Log().info("analytics ButtonPressed: ScreenName=SpinWheel ButtonName=Spin");
}

// The speed is in degrees per frame and falls by SLOWDOWN after each one. With a start of 3 and a
// SLOWDOWN of 1, the disc turns 3, 2 and 1 degrees and then stops.
void SpinWheel::OnFrame() {
    if (!isSpinWheel) {
        return;
    }
    if (engine::GameObject* disc = spin.Get()) {
        disc->GetTransform().Rotate({0.0f, 0.0f, spinAmount});
    }
    // Called before the slowdown, so it counts the same degrees the disc has just turned.
    TickPastSegments(spinAmount);
    spinAmount -= SLOWDOWN;
    if (spinAmount <= 0.0f) {
        // The pointer's flag takes over from isSpinWheel within the same frame, so SpinWheelClick
        // finds no gap between the stop and the reading.
        isSpinWheel = false;
        if (SpinArrow* pointer = arrow.Get()) {
            pointer->isSpin = true;
        } else {
            engine::Log().error("SpinWheel on '{}': no pointer to read the win", GetGameObject().Path());
        }
    }
}

// Ends the spin that SpinWheelClick began. The amount is kept in spinReward for RewardCoins, and
// clearing winDoubled_ lets this new win be doubled once.
void SpinWheel::SpinWheelCheck(int32_t amount) {
    spinReward = amount;
    winDoubled_ = false;
    CoinBalance::Win(amount);
    SetText(congrateMsg, std::to_string(amount));
    SetActive(congratePanel, true);
    // Follows the payment, because the label is read from the balance.
    ShowCoins();
    SetSpinButtonInteractable(true);
    if (engine::AudioSource* sound = TurningSound()) {
        sound->Stop();
        if (congrateSound) {
            sound->PlayOneShot(congrateSound);
        }
    }
    SetActive(backButton, true);
    SetActive(getCoinsButton, true);
    if (Spins() <= 0) {
        SetActive(otherPanel, true);
    }
    // The refresh may have ended while a spin was held, so the countdown has to be started anew.
    StartWaitRefresh();
    engine::Log().info("analytics SpinComplete: ScreenName=SpinWheel SpinReward={}", amount);
}

// Adds no spin itself; RewardSpin is the method that grants one.
void SpinWheel::WatchAdsSpin() {
    SetText(timeLeft, "0:00:00");
    AdRequests::ShowRewarded(REWARD_FREE_SPIN);
    engine::Log().info("analytics RewardSpin: ScreenName=SpinWheel ButtonName=SpinWatchAds");
}

void SpinWheel::RewardSpin() {
    GrantSpin();
}

void SpinWheel::DoubleCoins() {
    AdRequests::ShowRewarded(REWARD_DOUBLE_COINS);
}

void SpinWheel::RewardCoins() {
    if (winDoubled_) {
        engine::Log().warn("SpinWheel: the win of {} was already doubled; nothing paid", spinReward);
        return;
    }
    // Set before paying, so a repeated call is turned away above. Paying a win of 50 a second time
    // makes 100, the figure the message then shows.
    winDoubled_ = true;
    CoinBalance::Win(spinReward);
    ShowCoins();
    SetText(congrateMsg, std::to_string(2 * static_cast<int64_t>(spinReward)));
    // Nothing more to double until the next win.
    SetActive(getCoinsButton, false);
}

// Has the same effect as GrantSpin: one more spin, with the button shown in place of otherPanel
// and the countdown.
void SpinWheel::GivethreeSpin() {
    AddSpins(1);
    SetActive(spinButton, true);
    SetActive(otherPanel, false);
    SetActive(timeMainText, false);
}

// Only locks or unlocks the button; whether it is visible is decided by SetActive on the same
// object.
void SpinWheel::SetSpinButtonInteractable(bool interactable) {
    engine::GameObject* object = spinButton.Get();
    if (engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr) {
        button->interactable = interactable;
    }
}

// The turning sound ticks once for each segment edge that passes the pointer, so it slows with the wheel. The
// wheel starts with a segment centred under the pointer, its edges half a segment away.
void SpinWheel::TickPastSegments(float degrees) {
    engine::GameObject* disc = spin.Get();
    engine::AudioSource* sound = TurningSound();
    const size_t segments = disc ? disc->GetTransform().Children().size() : 0;
    if (segments == 0 || !sound) {
        return;
    }
    // Eight segments are 45 degrees wide. Shifted by half a width, a turn of 20 falls in segment 0
    // and a turn of 25 in segment 1, so the step between them ticks at the 22.5 degree edge.
    const float width = 360.0f / static_cast<float>(segments);
    auto segmentAt = [width](float turned) {
        return std::floor(std::fmod(turned + width / 2.0f, 360.0f) / width);
    };
    const float before = segmentAt(turned_);
    turned_ = std::fmod(turned_ + degrees, 360.0f);
    // Compared once a frame, so a frame that passes several edges gives at most one tick.
    if (segmentAt(turned_) != before) {
        sound->PlayOneShot(sound->Clip());
    }
}

// Null when this object has no audio source, which each caller checks; the wheel then turns
// silently.
engine::AudioSource* SpinWheel::TurningSound() const {
    return GetGameObject().GetComponent<engine::AudioSource>();
}

void SpinWheel::ShowCoins() {
    SetText(coinsText, std::to_string(CoinBalance::Coins()));
}
