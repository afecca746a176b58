/*
 * Checks how the settings panel passes quality and volume between its widgets, the store and the
 * engine. Opening the panel reads the stored values into the buttons and sliders; a tap or a
 * slider change goes the other way, into the store and on to the application's quality level or
 * the audio sources. The tests prepare the store first, open the panel and step a frame before
 * they look at it.
 */
#include "game/frontend/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/GameSettingsData.h"
#include "tests/game/frontend/PanelTestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class SettingsTest : public PanelTestWorld {
protected:
    SettingsTest() : PanelTestWorld("SettingsPanel") {}

    Settings& Panel_() { return *Panel().GetComponent<Settings>(); }
    int EngineLevel() { return GetWorld().GetApplication().QualityLevel(); }
    // Which quality buttons are lit, low to high, as "LMH" with a dash for a plain one.
    std::string Lit() {
        // The three buttons are all compared with the one highlight picture in lowHiglight,
        // because a lit button carries that picture whichever level it stands for. With High lit
        // the result is "--H".
        std::string lit;
        for (const char* button : {"Low", "Medium", "High"}) {
            const std::string& picture = Find(button).GetComponent<engine::Image>()->GetPicture().name;
            lit += picture == Panel_().lowHiglight.name ? button[0] : '-';
        }
        return lit;
    }
    // Builds an object whose source is tied to the music or the effects volume by its second
    // component. The starting volume of 0.8 is used by no slider or stored setting in these tests,
    // so a source nobody touched can be recognised.
    engine::AudioSource& Source(const std::string& name, bool isMusic) {
        return *Build(
                    R"({"name": ")" + name +
                    R"(", "components": [{"type": "AudioSource", "volume": 0.8}, {"type": "MusicAndSoundVolume", "isMusic": )" +
                    (isMusic ? "true" : "false") + "}]}")
                    .GetComponent<engine::AudioSource>();
    }
};

TEST_F(SettingsTest, WithNothingStoredThePanelLightsMediumAndSetsLevelOne) {
    Open();
    StepFrames(1);
    EXPECT_EQ(Lit(), "-M-");
    EXPECT_EQ(EngineLevel(), 1);
    EXPECT_FALSE(Store().HasKey("QualityLevel")) << "opening the panel writes nothing";
}

TEST_F(SettingsTest, EachQualityButtonStoresItsLevelAndLightsOnlyItself) {
    Open();
    StepFrames(1);
    // Medium is lit when nothing is stored, so tapping High, Low and then Medium makes each tap a
    // real change of level and of the lit button.
    const struct {
        const char* button;
        int level;
        const char* lit;
    } cases[] = {{"High", 2, "--H"}, {"Low", 0, "L--"}, {"Medium", 1, "-M-"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Tap(c.button)) << c.button;
        EXPECT_EQ(Store().GetInt("QualityLevel", -1), c.level) << c.button;
        EXPECT_EQ(EngineLevel(), c.level) << c.button;
        EXPECT_EQ(Lit(), c.lit) << c.button;
    }
}

TEST_F(SettingsTest, AStoredLevelOutsideTheThreeChangesNothing) {
    Store().SetInt("QualityLevel", 5);
    // The level is set to 2 beforehand because an empty store would lead to 1: if the panel
    // treated 5 like a missing value, the engine level would show it.
    GetWorld().GetApplication().SetQualityLevel(2);
    Open();
    StepFrames(1);
    EXPECT_EQ(EngineLevel(), 2);
    EXPECT_EQ(Lit(), "---");
}

TEST_F(SettingsTest, OpeningShowsTheStoredVolumesWithoutWritingThem) {
    GameSettingsData::Instance().SetMusicVolume(0.4f);
    // With the key gone the slider has to fall back to 1.0. The last check makes sure that setting
    // the slider while opening did not write this fallback to the store.
    Store().DeleteKey("SFXVolume");
    Open();
    StepFrames(1);
    EXPECT_FLOAT_EQ(Find("Music").GetComponent<engine::Slider>()->Value(), 0.4f);
    EXPECT_FLOAT_EQ(Find("Sound").GetComponent<engine::Slider>()->Value(), 1.0f);
    EXPECT_FALSE(Store().HasKey("SFXVolume"));
}

TEST_F(SettingsTest, ASliderStoresItsVolumeAndEveryActiveSourceOfItsKindTakesItAtOnce) {
    engine::AudioSource& song = Source("Song", true);
    engine::AudioSource& radio = Source("Radio", true);
    engine::AudioSource& click = Source("Click", false);
    engine::AudioSource& sleeping = Source("Sleeping", true);
    // Has to happen before the slider moves: the source then misses the change and keeps the 0.8
    // it was built with.
    sleeping.GetGameObject().SetActive(false);
    // Differs both from the built 0.8 and from the music value used below, so the click source at
    // 0.5 proves that it follows its own setting.
    GameSettingsData::Instance().SetSFXVolume(0.5f);
    Open();
    StepFrames(1);

    Find("Music").GetComponent<engine::Slider>()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Store().GetFloat("MusicVolume", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(song.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(radio.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(click.Volume(), 0.5f) << "effects keep the effects volume";
    EXPECT_FLOAT_EQ(sleeping.Volume(), 0.8f) << "an inactive source hears nothing";

    Find("Sound").GetComponent<engine::Slider>()->SetValue(0.6f);
    EXPECT_FLOAT_EQ(Store().GetFloat("SFXVolume", -1.0f), 0.6f);
    EXPECT_FLOAT_EQ(click.Volume(), 0.6f);
    EXPECT_FLOAT_EQ(song.Volume(), 0.25f);
}

} // namespace
