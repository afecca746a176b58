#pragma once

#include <optional>
#include <string>
#include <string_view>

// The purchasing service's plain values: products and why a purchase failed.

enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
inline constexpr int PURCHASE_FAILURE_REASON_COUNT = 8;
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedTitle;
    std::string localizedPriceString;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    // Set on a completed purchase.
    std::string transactionID;
};

// A purchase's result: the product, and the reason when it failed.
struct PurchaseOutcome {
    Product product;
    std::optional<PurchaseFailureReason> failure;
};

// Whoever a purchase button reports to.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void ConnectingToAppStore() = 0;
    virtual void BuyComplete(const Product& product) = 0;
    virtual void BuyFailed(const Product& product, PurchaseFailureReason reason) = 0;
};
