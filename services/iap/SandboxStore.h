#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "services/iap/PurchaseTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The sandbox purchasing service, one per World. Its catalogue comes from settings/Store.json. A purchase
// opens the sandbox dialog (the SandboxPurchaseDialog template), in which the player completes it or picks
// any failure reason; the outcome comes back on the main thread in the frame after the choice. Without a
// network, or for a product the catalogue lacks, or while another purchase is open, the purchase fails at
// once with the matching reason, also in the next frame.
class SandboxStore : public engine::WorldSystem {
public:
    using Done = std::function<void(const PurchaseOutcome& outcome)>;

    explicit SandboxStore(engine::World& world);

    const std::vector<Product>& Catalogue() const { return catalogue_; }
    const Product* Find(const std::string& productId) const;

    void Purchase(const std::string& productId, Done done);
    bool PurchaseOpen() const { return static_cast<bool>(dialog_); }
    // The dialog's choice: nothing completes the purchase, a reason fails it.
    void Answer(std::optional<PurchaseFailureReason> failure);

private:
    void Deliver(PurchaseOutcome outcome, Done done);

    engine::World& world_;
    std::vector<Product> catalogue_;
    engine::Ref<engine::GameObject> dialog_;
    Product pending_;
    Done pendingDone_;
    int transactions_ = 0;
};
