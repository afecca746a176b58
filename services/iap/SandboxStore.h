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
// network, or for a product the catalogue lacks, while another purchase is open, or while the preference
// store cannot be written, the purchase fails at once with the matching reason, also in the next frame.
//
// As a real store keeps a paid purchase until the game says it has granted it, a completed purchase stays
// unfinished, in the preference store, until ConfirmPendingPurchase: the game confirms inside the
// transaction that grants the purchase, so the grant and the confirmation land together or not at all. A
// purchase still unfinished at a later start (the game was killed between the payment and the grant) is
// handed out again by DeliverUnfinished; a confirmed one never is.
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

    // The purchase has been granted: forgets it (a write of the preference store, so it joins the caller's
    // transaction). A product without a transaction, or one already confirmed, changes nothing.
    void ConfirmPendingPurchase(const Product& product);
    // Completed purchases not yet confirmed, oldest first.
    std::vector<Product> Unfinished() const;
    bool IsUnfinished(const std::string& transactionID) const;
    // Hands each unfinished purchase to `done`, in the next frame. A purchase can reach a listener twice (its
    // own outcome and a delivery asked for before it was confirmed): a listener grants only what is still
    // unfinished when it hears of it.
    void DeliverUnfinished(const Done& done);

    static constexpr const char* UNFINISHED_KEY = "SandboxStoreUnfinished";
    static constexpr const char* TRANSACTIONS_KEY = "SandboxStoreTransactions";

private:
    void Deliver(PurchaseOutcome outcome, Done done);
    void WriteUnfinished(const std::vector<Product>& products);

    engine::World& world_;
    std::vector<Product> catalogue_;
    engine::Ref<engine::GameObject> dialog_;
    Product pending_;
    Done pendingDone_;
};
