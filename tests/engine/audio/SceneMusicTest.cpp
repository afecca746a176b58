/*
 * Loads small scenes into a test world and checks how looping music carries over from one scene to
 * the next. The fixture writes the scene files to temporary assets, Load brings one in and steps a
 * frame, and Tune searches the sources that are playing for a clip by name. A frame lasts 0.1 s
 * and a fade 1 s, so a running fade moves by 0.1 a frame, and the expected values count the frame
 * that Load itself steps.
 */
#include "engine/audio/SceneMusic.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/MusicDirector.h"
#include "engine/data/SceneManager.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

std::string SceneWithMusic(const char* clip) {
    return std::string(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": ")") +
           clip + R"(", "volume": 0.5}, {"type": "SceneMusic", "fadeSeconds": 1.0}]}]})";
}

class SceneMusicTest : public TestWorld {
public:
    SceneMusicTest() {
        // The scene files name their components as text, so the audio types are registered before
        // a scene is loaded.
        RegisterAudioTypes();
        SetFrameTime(0.1);
        assets_.Write("scenes/build.json", R"({"scenes": ["Menu", "Showroom", "Quiet", "MenuAgain"]})");
        assets_.Write("scenes/Menu.json", SceneWithMusic("MenuMusic"));
        assets_.Write("scenes/MenuAgain.json", SceneWithMusic("MenuMusic"));
        assets_.Write("scenes/Showroom.json", SceneWithMusic("ShowroomMusic"));
        assets_.Write("scenes/Quiet.json", R"({"objects": [{"name": "Nothing"}]})");
    }

    void Load(const char* scene) {
        // ASSERT_TRUE returns from the function it stands in, so a failed load skips the frame
        // below but does not end the calling test.
        ASSERT_TRUE(GetWorld().System<SceneManager>().LoadNow(scene));
        StepFrames(1);
    }
    std::vector<AudioSource*> Playing() {
        std::vector<AudioSource*> out;
        for (AudioSource* s : GetWorld().FindComponents<AudioSource>()) {
            if (s->IsPlaying()) {
                out.push_back(s);
            }
        }
        return out;
    }
    AudioSource* Tune(const char* clip) {
        for (AudioSource* s : Playing()) {
            if (s->Clip()->Name() == clip) {
                return s;
            }
        }
        return nullptr;
    }

    TempAssets assets_;
};

TEST_F(SceneMusicTest, TheFirstTuneStartsAtOnceAndLoops) {
    Load("Menu");
    AudioSource* menu = Tune("MenuMusic");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Loop());
    EXPECT_EQ(menu->Fade(), 1.0f);
    EXPECT_TRUE(GetWorld().System<AudioMixer>().WasPlayed("MenuMusic"));
}

// Over the load the old tune fades out while the new fades in, then the old one is gone; the player's volume
// is never touched by the fade.
TEST_F(SceneMusicTest, ASceneChangeCrossesFromOneTuneToTheNext) {
    Load("Menu");
    Load("Showroom");
    AudioSource* menu = Tune("MenuMusic");
    AudioSource* showroom = Tune("ShowroomMusic");
    ASSERT_NE(menu, nullptr) << "the menu's tune is kept through the load to fade out";
    ASSERT_NE(showroom, nullptr);
    // Load has stepped one frame since the change, so the fades stand at 1.0 - 0.1 and 0 + 0.1.
    EXPECT_NEAR(menu->Fade(), 0.9f, 1e-4);
    EXPECT_NEAR(showroom->Fade(), 0.1f, 1e-4);
    StepFrames(4);
    EXPECT_NEAR(menu->Fade() + showroom->Fade(), 1.0f, 1e-4) << "an even cross";
    // With the frame in Load and the four above this makes eleven, one more than the ten a full
    // fade takes.
    StepFrames(6);
    EXPECT_EQ(Tune("MenuMusic"), nullptr);
    EXPECT_EQ(showroom->Fade(), 1.0f);
    EXPECT_EQ(showroom->Volume(), 0.5f);
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(SceneMusicTest, TheSameTunePlaysOnAndASceneWithoutMusicLetsItFade) {
    Load("Menu");
    AudioSource* menu = Tune("MenuMusic");
    StepFrames(5);
    const double position = menu->PlaybackTime();
    Load("MenuAgain");
    // The same pointer means the source itself outlived its scene; a new source with the same clip
    // would fail here.
    EXPECT_EQ(Tune("MenuMusic"), menu) << "not restarted";
    EXPECT_GT(menu->PlaybackTime(), position);
    EXPECT_EQ(Playing().size(), 1u);
    Load("Quiet");
    EXPECT_LT(menu->Fade(), 1.0f);
    StepFrames(12);
    EXPECT_TRUE(Playing().empty());
}

} // namespace
} // namespace engine
