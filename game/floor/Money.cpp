#include "game/floor/Money.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Strings.h"
#include "game/ui/GUIManage.h"

void Money::Reflect() {
    engine::Reflection::Instance().Register<Money>("Money");
}

void Money::OnTriggerEntered(engine::Collider& other) {
    // Two of the player's shapes entering in one step collect the pickup once.
    if (!IsActiveAndEnabled() || !other.GetGameObject().CompareTag(Strings::TAG_PLAYER)) {
        return;
    }
    GameSettingsData& settings = GameSettingsData::Instance();
    settings.SetCash(settings.Cash() + Decimal(AMOUNT));
    if (GUIManage* ui = GUIManage::Instance) {
        ui->UpdateGUI();
    }
    GetGameObject().SetActive(false);
}
