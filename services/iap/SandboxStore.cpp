/*
 * Takes one purchase at a time through the sandbox dialog and hands the result to the caller's
 * callback. Purchase goes through the reasons to refuse, then parks the product and callback in
 * pending_ and pendingDone_ until Answer collects them. A paid purchase is written to the
 * preference store before its outcome is queued, and stays there until ConfirmPendingPurchase
 * takes it out. The unfinished list has no copy in memory, so each query parses the stored text
 * again. Refusals, answers and repeated deliveries all leave through Deliver.
 */
#include "services/iap/SandboxStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/prefs/Preferences.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/MainThreadExecutor.h"
#include "services/iap/SandboxPurchaseDialog.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* CATALOGUE = "settings/Store.json";
constexpr const char* DIALOG_TEMPLATE = "SandboxPurchaseDialog";

std::vector<Product> LoadCatalogue() {
    std::vector<Product> products;
    const auto j = engine::Assets::LoadJson(CATALOGUE);
    // Tested from left to right, so the key is read only from an object known to hold it. A
    // failure leaves the catalogue empty, and Find then returns null for every id.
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
        // Without a title the id stands in for it; without a price the text stays empty.
        p.metadata.localizedTitle = entry.value("title", p.definition.id);
        p.metadata.localizedPriceString = entry.value("price", std::string());
        products.push_back(std::move(p));
    }
    return products;
}

} // namespace

SandboxStore::SandboxStore(engine::World& world) : world_(world), catalogue_(LoadCatalogue()) {}

// When two entries share an id, the first one wins. The pointer refers into catalogue_, so it must
// not outlive the store.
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
    // An id the catalogue lacks still gets a bare product, so a failed outcome can name what was
    // asked for.
    Product asked = product ? *product : Product{{productId, ProductType::Consumable}, {}, {}};
    // The order of these checks decides the reason: an unknown product asked for while offline
    // fails with PurchasingUnavailable, not ProductUnavailable.
    if (dialog_) {
        Deliver({asked, PurchaseFailureReason::ExistingPurchasePending}, std::move(done));
        return;
    }
    if (!world_.System<engine::Preferences>().Store().CanWrite()) {
        // A purchase that could not be kept until it is granted is not taken.
        engine::Log().warn("store: the preference store may not be written; no purchase of {}", productId);
        Deliver({asked, PurchaseFailureReason::PurchasingUnavailable}, std::move(done));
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
    // All three are set before Present, because Answer ignores a choice while dialog_ is empty and
    // builds its outcome from the other two.
    dialog_ = root;
    pending_ = *product;
    pendingDone_ = std::move(done);
    dialog->Present(pending_);
}

void SandboxStore::Answer(std::optional<PurchaseFailureReason> failure) {
    engine::GameObject* dialog = dialog_.Get();
    // The reference is reset below, so a second choice for the same purchase ends here and cannot
    // be paid twice.
    if (!dialog) {
        return;
    }
    world_.Destroy(*dialog);
    dialog_.Reset();
    PurchaseOutcome outcome{pending_, failure};
    if (!failure) {
        // Paid: kept as unfinished before anyone hears of it, with a number no earlier run has used.
        engine::PreferenceStore& prefs = world_.System<engine::Preferences>().Store();
        // The counter has its own key because confirmed purchases leave the unfinished list, which
        // therefore cannot tell which numbers were used. A stored 4 gives "sandbox-5", and 5 is
        // stored.
        const int32_t number = prefs.GetInt(TRANSACTIONS_KEY) + 1;
        outcome.product.transactionID = "sandbox-" + std::to_string(number);
        std::vector<Product> unfinished = Unfinished();
        unfinished.push_back(outcome.product);
        prefs.BeginBatch();
        prefs.SetInt(TRANSACTIONS_KEY, number);
        WriteUnfinished(unfinished);
        prefs.CommitBatch();
    }
    engine::Log().info("store: {} {}", outcome.product.definition.id,
                       failure ? std::string(PurchaseFailureReasonName(*failure)) : "purchased");
    Deliver(std::move(outcome), std::move(pendingDone_));
    // A moved-from std::function may still hold a target; null makes sure the callback and its
    // captures are released.
    pendingDone_ = nullptr;
}

void SandboxStore::ConfirmPendingPurchase(const Product& product) {
    if (product.transactionID.empty()) {
        return;
    }
    std::vector<Product> unfinished = Unfinished();
    const auto confirmed = std::remove_if(unfinished.begin(), unfinished.end(), [&](const Product& p) {
        return p.transactionID == product.transactionID;
    });
    // No match means no write, so confirming the same purchase twice leaves the store untouched.
    if (confirmed == unfinished.end()) {
        return;
    }
    unfinished.erase(confirmed, unfinished.end());
    WriteUnfinished(unfinished);
    engine::Log().info("store: {} ({}) confirmed", product.definition.id, product.transactionID);
}

// One purchase a line: its transaction, a space, its product.
std::vector<Product> SandboxStore::Unfinished() const {
    std::vector<Product> products;
    std::istringstream lines(world_.System<engine::Preferences>().Store().GetString(UNFINISHED_KEY));
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first space separates: "sandbox-5 gold pack" splits at index 9 into "sandbox-5"
        // and "gold pack". A product id may thus contain spaces, a transaction may not. A line
        // with either half empty is skipped.
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string::npos || space + 1 == line.size()) {
            engine::Log().warn("store: an unfinished purchase that cannot be read is left out: '{}'", line);
            continue;
        }
        const std::string productId = line.substr(space + 1);
        const Product* known = Find(productId);
        // A paid product that has since left the catalogue is still returned, with its id but no
        // title or price.
        Product p = known ? *known : Product{{productId, ProductType::Consumable}, {}, {}};
        p.transactionID = line.substr(0, space);
        products.push_back(std::move(p));
    }
    return products;
}

void SandboxStore::WriteUnfinished(const std::vector<Product>& products) {
    engine::PreferenceStore& prefs = world_.System<engine::Preferences>().Store();
    if (products.empty()) {
        prefs.DeleteKey(UNFINISHED_KEY);
        return;
    }
    std::string text;
    // Only the transaction and the id are stored; Unfinished looks the rest up in the catalogue
    // again. Writing in list order keeps the oldest purchase first.
    for (const Product& p : products) {
        text += p.transactionID + " " + p.definition.id + "\n";
    }
    prefs.SetString(UNFINISHED_KEY, text);
}

bool SandboxStore::IsUnfinished(const std::string& transactionID) const {
    // Reads the store afresh, so a confirmation made a moment ago already counts.
    const std::vector<Product> unfinished = Unfinished();
    return std::any_of(unfinished.begin(), unfinished.end(),
                       [&](const Product& p) { return p.transactionID == transactionID; });
}

void SandboxStore::DeliverUnfinished(const Done& done) {
    for (Product& product : Unfinished()) {
        engine::Log().info("store: {} ({}) is paid for and not yet granted; delivered", product.definition.id,
                           product.transactionID);
        // No failure reason means success, the same outcome a fresh payment gives. The callback is
        // copied for each purchase, as several may be queued.
        Deliver({std::move(product), std::nullopt}, done);
    }
}

void SandboxStore::Deliver(PurchaseOutcome outcome, Done done) {
    if (!done) {
        return;
    }
    // The callback is never run from inside the call that caused it. The lambda owns its outcome,
    // so a new purchase may overwrite pending_ before it runs.
    world_.System<MainThreadExecutor>().ExecuteInUpdate(
        [outcome = std::move(outcome), done = std::move(done)] { done(outcome); });
}
