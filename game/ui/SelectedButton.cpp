/*
 * Keeps one button of a group marked as the current choice. Activation or SetIndex sets the index
 * and selects that button once, while OnFrame repaints all the button images from the index. The
 * two are separate so that repainting never touches the interface's selection.
 */
#include "game/ui/SelectedButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettingsData.h"

void SelectedButton::Reflect() {
    engine::Reflection::Instance()
        .Register<SelectedButton>("SelectedButton")
        .Field("isNormal", &SelectedButton::isNormal)
        .Field("isQualityLevel", &SelectedButton::isQualityLevel)
        .Field("isPlayerType", &SelectedButton::isPlayerType)
        .Field("buttons", &SelectedButton::buttons)
        .Field("index", &SelectedButton::index, engine::FIELD_RUNTIME)
        .Field("selectedColor", &SelectedButton::selectedColor)
        .Operation("SetIndex", &SelectedButton::SetIndex);
}

void SelectedButton::OnActivate() {
    // With none of the flags set, the index keeps the value it had, so a choice made earlier
    // survives reactivation.
    if (isNormal) {
        index = 0;
    } else if (isQualityLevel) {
        index = GameSettingsData::Instance().QualityLevel();
    } else if (isPlayerType) {
        index = GameSettingsData::Instance().PlayerType();
    }
    SelectChoice();
}

void SelectedButton::SetIndex(int _index) {
    index = _index;
    SelectChoice();
}

void SelectedButton::SelectChoice() {
    // An index outside the list selects nothing, and OnFrame then marks no button either. The sign
    // is tested before the cast, which would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        return;
    }
    if (engine::Button* button = buttons[static_cast<size_t>(index)].Get()) {
        button->Select();
    }
}

void SelectedButton::OnFrame() {
    // True on the first frame and again whenever the number of buttons changes, which makes all
    // the own colours be read anew.
    const bool firstMarking = ownColors_.size() != buttons.size();
    if (firstMarking) {
        ownColors_.assign(buttons.size(), engine::Color::White());
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        engine::Image* image = button ? button->GetGameObject().GetComponent<engine::Image>() : nullptr;
        if (!image) {
            continue;
        }
        if (firstMarking) {
            // Must be read before the assignment below, or the selected colour would be kept as
            // the button's own.
            ownColors_[i] = image->color;
        }
        image->color = static_cast<int32_t>(i) == index ? selectedColor : ownColors_[i];
    }
}
