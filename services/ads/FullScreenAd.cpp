/*
 * Lets a full-screen ad be presented once and passes its overlay's moments on to the game's
 * callbacks. Show marks the ad before handing it to the network, so another Show ends in a failure
 * event on the worker. Opening also raises the impression and paid events there.
 */
#include "services/ads/FullScreenAd.h"

#include "services/ads/AdNetwork.h"

FullScreenAd::FullScreenAd(AdNetwork& network, AdKind kind, std::string unitId)
    : network_(network), kind_(kind), unitId_(std::move(unitId)) {}

void FullScreenAd::Show() {
    Show(nullptr);
}

void FullScreenAd::Show(std::function<void(Reward)> onReward) {
    if (!CanShowAd()) {
        // An ad that was both shown and destroyed reports the destruction.
        const std::string reason =
            destroyed_ ? "The ad has been destroyed." : "The ad has already been shown.";
        auto self = shared_from_this();
        network_.RaiseOnWorker([self, reason] {
            if (self->OnAdFullScreenContentFailed) {
                self->OnAdFullScreenContentFailed(AdError{reason});
            }
        });
        return;
    }
    shown_ = true;
    network_.Present(shared_from_this(), std::move(onReward));
}

void FullScreenAd::NotifyOpened() {
    if (OnAdFullScreenContentOpened) {
        OnAdFullScreenContentOpened();
    }
    // The network counts the impression and its revenue on its own time.
    auto self = shared_from_this();
    // Copied here, so the worker's job does not read the network's settings.
    const AdValue value = network_.Settings().paidValue;
    network_.RaiseOnWorker([self, value] {
        if (self->OnAdImpressionRecorded) {
            self->OnAdImpressionRecorded();
        }
        if (self->OnAdPaid) {
            self->OnAdPaid(value);
        }
    });
}

void FullScreenAd::NotifyClicked() {
    if (OnAdClicked) {
        OnAdClicked();
    }
}

void FullScreenAd::NotifyClosed() {
    if (OnAdFullScreenContentClosed) {
        OnAdFullScreenContentClosed();
    }
}
