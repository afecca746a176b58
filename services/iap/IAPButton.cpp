/*
 * Carries a purchase from the tap to the report of its outcome. Creation hooks the Button on the
 * same object to Purchase, which notifies the listener and hands the store a callback that passes
 * the result on. The listener is looked up at the start and again at the outcome, so it may change
 * in between.
 */
#include "services/iap/IAPButton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/iap/SandboxStore.h"

void IAPButton::Reflect() {
    engine::Reflection::Instance()
        .Register<IAPButton>("IAPButton")
        .Field("productId", &IAPButton::productId)
        .Field("listener", &IAPButton::listener)
        .Field("priceLabel", &IAPButton::priceLabel)
        .Operation("Purchase", &IAPButton::Purchase);
}

void IAPButton::OnCreate() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        // The button keeps this callback, so it holds a checked reference and does nothing once
        // the component is gone.
        engine::Ref<IAPButton> self = this;
        button->AddListener([self] {
            if (self) {
                self->Purchase();
            }
        });
    }
}

void IAPButton::OnFirstFrame() {
    if (engine::Text* label = priceLabel.Get()) {
        // A product the store does not know leaves the label's text as it was.
        if (const Product* product = GetWorld().System<SandboxStore>().Find(productId)) {
            label->text = product->metadata.localizedPriceString;
        }
    }
}

void IAPButton::Purchase() {
    // A missing listener does not stop the purchase; it only leaves a warning.
    if (PurchaseListener* l = FindListener()) {
        l->ConnectingToAppStore();
    } else {
        engine::Log().warn("{}: the purchase button of {} has no listener; its outcome goes unheard",
                           GetGameObject().Path(), productId);
    }
    engine::Ref<IAPButton> self = this;
    GetWorld().System<SandboxStore>().Purchase(productId, [self](const PurchaseOutcome& outcome) {
        // The button may have gone with its scene while the store worked.
        PurchaseListener* l = self ? self->FindListener() : nullptr;
        if (!l) {
            // A completed one stays unfinished at the store until a listener takes it.
            engine::Log().warn("purchase of {} ended ({}) with nobody to hear it",
                               outcome.product.definition.id,
                               outcome.failure ? PurchaseFailureReasonName(*outcome.failure) : "completed");
            return;
        }
        if (outcome.failure) {
            l->BuyFailed(outcome.product, *outcome.failure);
        } else {
            l->BuyComplete(outcome.product);
        }
    });
}

// Components are tested by cast because PurchaseListener is a plain interface. The pointer
// returned is borrowed, so look it up again instead of keeping it.
PurchaseListener* IAPButton::FindListener() const {
    auto search = [](engine::GameObject& object) -> PurchaseListener* {
        for (const auto& c : object.Components()) {
            if (auto* l = dynamic_cast<PurchaseListener*>(c.get())) {
                return l;
            }
        }
        return nullptr;
    };
    // A set `listener` is final: if its object has no PurchaseListener the result is null, and the
    // parents are not tried.
    if (engine::GameObject* target = listener.Get()) {
        return search(*target);
    }
    // Starts at this object and climbs, so the nearest listener wins.
    for (engine::Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (PurchaseListener* l = search(t->GetGameObject())) {
            return l;
        }
    }
    return nullptr;
}
