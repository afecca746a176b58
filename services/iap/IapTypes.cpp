/*
 * Registers the purchase dialog and button once; repeat calls return at the static flag.
 */
#include "services/iap/IapTypes.h"

#include "services/iap/IAPButton.h"
#include "services/iap/SandboxPurchaseDialog.h"

void RegisterIapTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    SandboxPurchaseDialog::Reflect();
    IAPButton::Reflect();
}
