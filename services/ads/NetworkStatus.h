#pragma once

#include "engine/core/Component.h"

// The network switch the player holds (the N key, not while typing) and its badge: while the device is
// offline a line at the top of the screen says so. Also hands the application's focus changes to the ad
// network. Lives on a kept object the network makes (the AdNetworkStatus template), in every scene.
class NetworkStatus : public engine::Component {
public:
    static void Reflect();

    void ToggleNetwork();

protected:
    void OnFrame() override;
    void OnFocusChanged(bool focused) override;

private:
    void ShowBadge(bool offline);
    bool shownOffline_ = false;
    bool synced_ = false;
};
