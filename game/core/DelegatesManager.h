/*
 * Pairs each static event with a static function that raises it: the side that causes a fact calls
 * the function, and the sides that react subscribe to the event. Bool arguments reach subscribers
 * unchanged. No last value is kept here, so a component that activates late must read the current
 * state from where it is stored.
 */
#pragma once

#include "engine/core/MulticastEvent.h"

template <class Signature> using MulticastEvent = engine::MulticastEvent<Signature>;

// The dealership's business facts as events, so that the parts reacting to them need not know each other.
// Components subscribe on activation and unsubscribe on deactivation; the lists live for the whole run.
class DelegatesManager {
public:
    DelegatesManager() = delete;

    using OnChangedShowroomName = void();
    using OnPurchasedShowroom = void(bool isPurchased);
    using OnShowroomSideUpgrade = void(bool isUpgrade);
    using OnShowroomUpperUpgrade = void(bool isUpgrade);
    using OnTryPlacingCarBase = void(bool isValid);
    using IsShowroomOpen = void(bool isOpen);
    using AdjustVolume = void();
    using OnCashZero = void();

    // Defined inline so that every source including this header shares one list per event.
    static inline MulticastEvent<OnChangedShowroomName> onChangedShowroomName;
    static inline MulticastEvent<OnPurchasedShowroom> onPurchasedShowroom;
    static inline MulticastEvent<OnShowroomSideUpgrade> onShowroomSideUpgrade;
    static inline MulticastEvent<OnShowroomUpperUpgrade> onShowroomUpperUpgrade;
    static inline MulticastEvent<OnTryPlacingCarBase> onTryPlacingCarBase;
    static inline MulticastEvent<IsShowroomOpen> isShowroomOpen;
    static inline MulticastEvent<AdjustVolume> adjustVolume;
    static inline MulticastEvent<OnCashZero> onCashZero;

    static void ShowroomNameChanged() { onChangedShowroomName.Raise(); }
    static void ShowroomPurchased(bool isPurchased) { onPurchasedShowroom.Raise(isPurchased); }
    static void ShowroomSideUpgrade(bool isUpgrade) { onShowroomSideUpgrade.Raise(isUpgrade); }
    static void ShowroomUpperUpgrade(bool isUpgrade) { onShowroomUpperUpgrade.Raise(isUpgrade); }
    static void TryPlacingCarBase(bool isValid) { onTryPlacingCarBase.Raise(isValid); }
    static void ShowroomOpen(bool isOpen) { isShowroomOpen.Raise(isOpen); }
    static void OnAdjustVolume() { adjustVolume.Raise(); }
    // GameSettingsData::SetCash calls this before it stores "0", so the raw stored text may still
    // be negative while subscribers run.
    static void OnCashBecamesZero() { onCashZero.Raise(); }
};
