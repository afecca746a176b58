/*
 * Takes a banner from a load request to a clickable strip on the screen. LoadAd hands the banner
 * to the network; DeliverLoad records the result and, on success, posts MakeStrip to the main
 * thread, which builds the strip and raises the impression and paid events on the worker. Show and
 * Hide set a flag that a strip made later also obeys. Destroy is final: later results and a queued
 * MakeStrip are ignored. The banner must be owned by a shared_ptr, because loading and the
 * callbacks rely on shared_from_this.
 */
#include "services/ads/BannerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/OverlayWidgets.h"

namespace {

constexpr const char* STRIP_TEMPLATE = "AdBanner";

// Anchor and pivot of a banner at one of the network's positions, on a canvas whose y grows downwards.
engine::Vec2 AnchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return {0.5f, 0.0f};
    case AdPosition::Bottom:
        return {0.5f, 1.0f};
    case AdPosition::TopLeft:
        return {0.0f, 0.0f};
    case AdPosition::TopRight:
        return {1.0f, 0.0f};
    case AdPosition::BottomLeft:
        return {0.0f, 1.0f};
    case AdPosition::BottomRight:
        return {1.0f, 1.0f};
    case AdPosition::Center:
        return {0.5f, 0.5f};
    }
    // A value outside the enum is placed like Bottom.
    return {0.5f, 1.0f};
}

} // namespace

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

// Leaves position_ empty, which is how MakeStrip knows to place the strip by x_ and y_.
BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, int x, int y)
    : network_(network), unitId_(std::move(unitId)), size_(size), x_(x), y_(y) {}

BannerView::~BannerView() {
    // Objects are main-thread state; a banner is only let go there.
    DestroyStrip();
}

void BannerView::LoadAd(const AdRequest& request) {
    network_.LoadBanner(shared_from_this(), request);
}

void BannerView::DeliverLoad(std::optional<AdError> error) {
    // Destroy may have been called while the request was still under way.
    if (destroyed_) {
        return;
    }
    if (error) {
        // A failed reload clears the flag but leaves a strip from an earlier load in place.
        loaded_ = false;
        if (OnBannerAdLoadFailed) {
            OnBannerAdLoadFailed(*error);
        }
        return;
    }
    loaded_ = true;
    if (OnBannerAdLoaded) {
        OnBannerAdLoaded();
    }
    // Held weakly, so a queued action does not keep the banner alive; if its last owner lets go
    // first, no strip is made.
    std::weak_ptr<BannerView> weak = weak_from_this();
    network_.Executor().GetPoster()([weak] {
        if (auto self = weak.lock()) {
            self->MakeStrip();
        }
    });
}

void BannerView::Show() {
    hidden_ = false;
    if (engine::GameObject* strip = strip_.Get()) {
        strip->SetActive(true);
    }
}

void BannerView::Hide() {
    hidden_ = true;
    if (engine::GameObject* strip = strip_.Get()) {
        strip->SetActive(false);
    }
}

void BannerView::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    DestroyStrip();
}

bool BannerView::IsShowing() const {
    // False until the strip has been made, even when the banner already counts as loaded.
    const engine::GameObject* strip = strip_.Get();
    return strip && strip->ActiveSelf();
}

void BannerView::Click() {
    if (OnAdClicked) {
        OnAdClicked();
    }
    // The advertiser's page opens outside the game and the player comes back at once.
    if (OnAdFullScreenContentOpened) {
        OnAdFullScreenContentOpened();
    }
    if (OnAdFullScreenContentClosed) {
        OnAdFullScreenContentClosed();
    }
}

void BannerView::MakeStrip() {
    // A further successful load keeps the existing strip, and so raises no second impression or
    // paid event.
    if (destroyed_ || strip_) {
        return;
    }
    engine::World& world = network_.GetWorld();
    engine::GameObject* root = world.System<engine::TemplateLibrary>().Instantiate(STRIP_TEMPLATE);
    if (!root) {
        engine::Log().warn("ad network: no {} template; the banner of {} loads unseen", STRIP_TEMPLATE,
                           unitId_);
        return;
    }
    world.KeepAlive(*root);
    strip_ = root;
    if (engine::Transform* bodyAt = root->GetTransform().Find("Strip")) {
        engine::GameObject* body = &bodyAt->GetGameObject();
        if (auto* rect = body->GetComponent<engine::RectTransform>()) {
            // A 320 by 50 banner becomes 640 by 100 reference pixels.
            const float height = static_cast<float>(size_.height) * REFERENCE_PIXELS_PER_UNIT;
            const float width = static_cast<float>(size_.width) * REFERENCE_PIXELS_PER_UNIT;
            if (position_) {
                const engine::Vec2 anchor = AnchorOf(*position_);
                // Pivot and anchor are the same point, so the strip lies inside the screen edge:
                // BottomRight, (1, 1), puts its bottom right corner on the screen's.
                rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
                rect->anchoredPosition = engine::Vec2(0.0f);
            } else {
                rect->anchorMin = rect->anchorMax = rect->pivot = engine::Vec2(0.0f);
                // Relative to the top left corner: x 10, y 20 becomes (20, 40) reference pixels.
                rect->anchoredPosition =
                    engine::Vec2(static_cast<float>(x_), static_cast<float>(y_)) * REFERENCE_PIXELS_PER_UNIT;
            }
            rect->sizeDelta = {width, height};
            if (size_.fullWidth) {
                // With the anchors at both sides, sizeDelta.x is added to the width between them,
                // so 0 spans it exactly. The height and vertical placement set above stay.
                rect->anchorMin.x = 0.0f;
                rect->anchorMax.x = 1.0f;
                rect->sizeDelta.x = 0.0f;
            }
        }
    }
    overlay::SetText(root->GetTransform(), "Strip/Label", "Test ad · " + unitId_);
    overlay::OnPress(root->GetTransform(), "Strip", [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->Click();
        }
    });
    // A Hide called before the load finished takes effect here.
    root->SetActive(!hidden_);
    auto self = shared_from_this();
    network_.RaiseOnWorker([self] {
        if (self->OnAdImpressionRecorded) {
            self->OnAdImpressionRecorded();
        }
        if (self->OnAdPaid) {
            self->OnAdPaid(self->network_.Settings().paidValue);
        }
    });
}

void BannerView::DestroyStrip() {
    if (engine::GameObject* strip = strip_.Get()) {
        strip->GetWorld().Destroy(*strip);
    }
    // Cleared so that a second call, such as the destructor's after Destroy, finds nothing to
    // remove.
    strip_.Reset();
}
