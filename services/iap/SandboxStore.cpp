#include "services/iap/SandboxStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/TemplateLibrary.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/MainThreadExecutor.h"
#include "services/iap/SandboxPurchaseDialog.h"

namespace {

constexpr const char* CATALOGUE = "settings/Store.json";
constexpr const char* DIALOG_TEMPLATE = "SandboxPurchaseDialog";

std::vector<Product> LoadCatalogue() {
    std::vector<Product> products;
    const auto j = engine::Assets::LoadJson(CATALOGUE);
    if (!j || !j->is_object() || !(*j).contains("products") || !(*j)["products"].is_array()) {
        engine::Log().warn("{}: no product list; the store sells nothing", CATALOGUE);
        return products;
    }
    for (const auto& entry : (*j)["products"]) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
            entry["id"].get<std::string>().empty()) {
            engine::Log().warn("{}: a product without an id is left out", CATALOGUE);
            continue;
        }
        Product p;
        p.definition.id = entry["id"].get<std::string>();
        p.metadata.localizedTitle = entry.value("title", p.definition.id);
        p.metadata.localizedPriceString = entry.value("price", std::string());
        products.push_back(std::move(p));
    }
    return products;
}

} // namespace

SandboxStore::SandboxStore(engine::World& world) : world_(world), catalogue_(LoadCatalogue()) {}

const Product* SandboxStore::Find(const std::string& productId) const {
    for (const Product& p : catalogue_) {
        if (p.definition.id == productId) {
            return &p;
        }
    }
    return nullptr;
}

void SandboxStore::Purchase(const std::string& productId, Done done) {
    const Product* product = Find(productId);
    Product asked = product ? *product : Product{{productId, ProductType::Consumable}, {}, {}};
    if (dialog_) {
        Deliver({asked, PurchaseFailureReason::ExistingPurchasePending}, std::move(done));
        return;
    }
    if (!world_.System<AdNetwork>().IsOnline()) {
        Deliver({asked, PurchaseFailureReason::PurchasingUnavailable}, std::move(done));
        return;
    }
    if (!product) {
        engine::Log().warn("store: no product '{}' in {}", productId, CATALOGUE);
        Deliver({asked, PurchaseFailureReason::ProductUnavailable}, std::move(done));
        return;
    }
    engine::GameObject* root = world_.System<engine::TemplateLibrary>().Instantiate(DIALOG_TEMPLATE);
    if (!root) {
        engine::Log().error("store: no {} template; purchases cannot be made", DIALOG_TEMPLATE);
        Deliver({asked, PurchaseFailureReason::PurchasingUnavailable}, std::move(done));
        return;
    }
    world_.KeepAlive(*root);
    auto* dialog = root->GetComponent<SandboxPurchaseDialog>();
    if (!dialog) {
        dialog = root->AddComponent<SandboxPurchaseDialog>();
    }
    dialog_ = root;
    pending_ = *product;
    pendingDone_ = std::move(done);
    dialog->Present(pending_);
}

void SandboxStore::Answer(std::optional<PurchaseFailureReason> failure) {
    engine::GameObject* dialog = dialog_.Get();
    if (!dialog) {
        return;
    }
    world_.Destroy(*dialog);
    dialog_.Reset();
    PurchaseOutcome outcome{pending_, failure};
    if (!failure) {
        outcome.product.transactionID = "sandbox-" + std::to_string(++transactions_);
    }
    engine::Log().info("store: {} {}", outcome.product.definition.id,
                       failure ? std::string(PurchaseFailureReasonName(*failure)) : "purchased");
    Deliver(std::move(outcome), std::move(pendingDone_));
    pendingDone_ = nullptr;
}

void SandboxStore::Deliver(PurchaseOutcome outcome, Done done) {
    if (!done) {
        return;
    }
    world_.System<MainThreadExecutor>().ExecuteInUpdate(
        [outcome = std::move(outcome), done = std::move(done)] { done(outcome); });
}
