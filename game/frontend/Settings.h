#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Picture.h"

namespace engine {
class Image;
class Slider;
} // namespace engine

// The front end's settings panel: three graphics-quality buttons, the chosen one lit, and the music and
// effects sliders. Every change is stored at once; volume changes reach every listening audio source through
// the volume event.
class Settings : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Image> lowQualityText;
    engine::Ref<engine::Image> mediumQualityText;
    engine::Ref<engine::Image> highQualityText;
    engine::Picture lowHiglight;
    engine::Picture mediumHilight;
    engine::Picture highHilight;
    engine::Picture lowSimple;
    engine::Picture mediumSimple;
    engine::Picture highSimple;

    void LowQuality();
    void MediumQuality();
    void HighQuality();
    // Applies the stored quality and lights its button; a stored level outside 0 to 2 changes nothing.
    void SetQuality();
    void SetImagesNativeSize();
    void UpdateVolume();
    void UpdateMusicVolume();

protected:
    void OnFirstFrame() override;

private:
    void StoreQuality(int level);
};
