#include "game/frontend/StoreNotices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"

#include <vector>

void StoreNotices::Reflect() {
    engine::Reflection::Instance()
        .Register<StoreNotices>("StoreNotices")
        .Field("notice", &StoreNotices::notice)
        .Field("noticeText", &StoreNotices::noticeText);
}

void StoreNotices::OnCreate() {
    Wallet::SetListener(this);
}

void StoreNotices::OnDestroyed() {
    Wallet::ClearListener(this);
}

void StoreNotices::TradeRefused(const std::string& message) {
    engine::GameObject* panel = notice.Get();
    engine::Text* text = noticeText.Get();
    if (!panel || !text) {
        engine::Log().warn("StoreNotices on '{}': no notice to show \"{}\"", GetGameObject().Path(), message);
        return;
    }
    text->text = message;
    // Shown again from the start, so its timer gives the new message its full time.
    panel->SetActive(false);
    panel->SetActive(true);
}

void StoreNotices::OnFrame() {
    const std::vector<std::string> notices = GetWorld().System<engine::Preferences>().TakeNotices();
    // The latest says what the player finds now; the log keeps them all.
    for (const std::string& message : notices) {
        engine::Log().info("notice: {}", message);
    }
    if (!notices.empty()) {
        TradeRefused(notices.back());
    }
}
