#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/iap/PurchaseTypes.h"

#include <string>

namespace engine {
class Text;
}

// A ready-made purchase button: on the object of a Button, configured with a product identifier. A tap tells
// the listener it is connecting, starts the purchase at the SandboxStore, and reports the outcome to the
// listener on the main thread. The listener is the first PurchaseListener component of `listener`'s object
// (or of this object and its parents when unset). `priceLabel`, when set, shows the catalogue's price.
class IAPButton : public engine::Component {
public:
    static void Reflect();

    std::string productId;
    engine::Ref<engine::GameObject> listener;
    engine::Ref<engine::Text> priceLabel;

    void Purchase();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    PurchaseListener* FindListener() const;
};
