/*
 * Shows a badge while the simulated network is offline, and lets the N key or the registered
 * operation switch it. OnFrame compares the network's state with what the badge last showed, so
 * changes made elsewhere appear too. Focus changes are passed on to the network.
 */
#include "services/ads/NetworkStatus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/OverlayWidgets.h"

void NetworkStatus::Reflect() {
    engine::Reflection::Instance()
        .Register<NetworkStatus>("NetworkStatus")
        .Operation("ToggleNetwork", &NetworkStatus::ToggleNetwork);
}

void NetworkStatus::ToggleNetwork() {
    AdNetwork& network = GetWorld().System<AdNetwork>();
    network.SetOnline(!network.IsOnline());
}

void NetworkStatus::OnFrame() {
    engine::Input& input = GetWorld().System<engine::Input>();
    if (input.GetKeyDown(engine::KeyCode::N) && !input.Keyboard().Active()) {
        ToggleNetwork();
    }
    const bool offline = !GetWorld().System<AdNetwork>().IsOnline();
    // Until synced_ is set the badge is updated regardless, so its initial visibility in the scene
    // does not matter.
    if (!synced_ || offline != shownOffline_) {
        ShowBadge(offline);
    }
}

void NetworkStatus::OnFocusChanged(bool focused) {
    GetWorld().System<AdNetwork>().NotifyFocus(focused);
}

void NetworkStatus::ShowBadge(bool offline) {
    synced_ = true;
    shownOffline_ = offline;
    overlay::Show(GetTransform(), "Badge", offline);
}
