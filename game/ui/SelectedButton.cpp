#include "game/ui/SelectedButton.h"

#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/core/GameSettingsData.h"

void SelectedButton::Reflect() {
    engine::Reflection::Instance()
        .Register<SelectedButton>("SelectedButton")
        .Field("isNormal", &SelectedButton::isNormal)
        .Field("isQualityLevel", &SelectedButton::isQualityLevel)
        .Field("isPlayerType", &SelectedButton::isPlayerType)
        .Field("buttons", &SelectedButton::buttons)
        .Field("index", &SelectedButton::index, engine::FIELD_RUNTIME)
        .Operation("SetIndex", &SelectedButton::SetIndex);
}

void SelectedButton::OnActivate() {
    if (isNormal) {
        index = 0;
    } else if (isQualityLevel) {
        index = GameSettingsData::Instance().QualityLevel();
    } else if (isPlayerType) {
        index = GameSettingsData::Instance().PlayerType();
    }
}

void SelectedButton::OnFrame() {
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        return;
    }
    if (engine::Button* button = buttons[static_cast<size_t>(index)].Get()) {
        button->Select();
    }
}
