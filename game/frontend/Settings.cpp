/*
 * Writes each choice on the panel to GameSettingsData and draws the panel from what is stored
 * there. The quality buttons go through StoreQuality, which saves the level and has SetQuality
 * read it back, apply it to the application and repaint the buttons. The slider handlers save a
 * volume and then raise OnAdjustVolume.
 */
#include "game/frontend/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"

namespace {

void Show(const engine::Ref<engine::Image>& button, const engine::Picture& picture) {
    if (engine::Image* image = button.Get()) {
        image->SetPicture(picture);
    }
}

} // namespace

void Settings::Reflect() {
    engine::Reflection::Instance()
        .Register<Settings>("Settings")
        .Field("musicSlider", &Settings::musicSlider)
        .Field("soundSlider", &Settings::soundSlider)
        .Field("lowQualityText", &Settings::lowQualityText)
        .Field("mediumQualityText", &Settings::mediumQualityText)
        .Field("highQualityText", &Settings::highQualityText)
        .Field("lowHiglight", &Settings::lowHiglight)
        .Field("mediumHilight", &Settings::mediumHilight)
        .Field("highHilight", &Settings::highHilight)
        .Field("lowSimple", &Settings::lowSimple)
        .Field("mediumSimple", &Settings::mediumSimple)
        .Field("highSimple", &Settings::highSimple)
        .Operation("LowQuality", &Settings::LowQuality)
        .Operation("MediumQuality", &Settings::MediumQuality)
        .Operation("HighQuality", &Settings::HighQuality)
        .Operation("SetQuality", &Settings::SetQuality)
        .Operation("SetImagesNativeSize", &Settings::SetImagesNativeSize)
        .Operation("UpdateVolume", &Settings::UpdateVolume)
        .Operation("UpdateMusicVolume", &Settings::UpdateMusicVolume);
}

// Applies the stored quality as well as showing it, so the application follows the setting without
// a button press.
void Settings::OnFirstFrame() {
    SetQuality();
    const GameSettingsData& settings = GameSettingsData::Instance();
    // Showing the stored values writes nothing.
    if (engine::Slider* slider = musicSlider.Get()) {
        slider->SetValueWithoutNotify(settings.MusicVolume());
    }
    if (engine::Slider* slider = soundSlider.Get()) {
        slider->SetValueWithoutNotify(settings.SFXVolume());
    }
}

void Settings::LowQuality() {
    StoreQuality(0);
}

void Settings::MediumQuality() {
    StoreQuality(1);
}

void Settings::HighQuality() {
    StoreQuality(2);
}

// The level must be stored first, because SetQuality takes no argument and reads it from the
// settings.
void Settings::StoreQuality(int level) {
    GameSettingsData::Instance().SetQualityLevel(level);
    SetQuality();
}

void Settings::SetQuality() {
    const int32_t level = GameSettingsData::Instance().QualityLevel();
    if (level < 0 || level > 2) {
        return;
    }
    GetWorld().GetApplication().SetQualityLevel(level);
    // Each button picks its own picture, so exactly one is lit: level 1 lights the medium button
    // and gives the other two their plain pictures.
    Show(lowQualityText, level == 0 ? lowHiglight : lowSimple);
    Show(mediumQualityText, level == 1 ? mediumHilight : mediumSimple);
    Show(highQualityText, level == 2 ? highHilight : highSimple);
    // Comes after the pictures are set, so each button is sized to the picture it now shows.
    SetImagesNativeSize();
}

void Settings::SetImagesNativeSize() {
    for (const auto* button : {&lowQualityText, &mediumQualityText, &highQualityText}) {
        if (engine::Image* image = button->Get()) {
            image->SetNativeSize();
        }
    }
}

// The volume is stored before the event is raised, so a listener that reads the settings gets the
// new value. Without a slider neither happens.
void Settings::UpdateVolume() {
    if (engine::Slider* slider = soundSlider.Get()) {
        GameSettingsData::Instance().SetSFXVolume(slider->Value());
        DelegatesManager::OnAdjustVolume();
    }
}

void Settings::UpdateMusicVolume() {
    if (engine::Slider* slider = musicSlider.Get()) {
        GameSettingsData::Instance().SetMusicVolume(slider->Value());
        DelegatesManager::OnAdjustVolume();
    }
}
