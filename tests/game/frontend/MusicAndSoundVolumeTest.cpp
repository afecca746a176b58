/*
 * Checks that audio sources take their volume from the settings when the volume event is raised,
 * and at no other moment tested here. Each source is built with an authored volume that differs
 * from the stored one, so the value read back tells whether the event reached it. The listener
 * list is static and shared, so the tests compare its length with a count taken beforehand.
 */
#include "game/frontend/MusicAndSoundVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/frontend/GameFrontendTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class MusicAndSoundVolumeTest : public engine::TestWorld {
protected:
    MusicAndSoundVolumeTest() { RegisterGameFrontendTypes(); }

    // The number and the flag are pasted into the JSON unquoted; std::to_string turns 0.8 into
    // "0.800000", which is a valid JSON number.
    engine::AudioSource& Source(const std::string& name, bool isMusic, float authoredVolume = 0.8f) {
        engine::GameObject& object =
            Build(R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "volume": )" +
                  std::to_string(authoredVolume) + R"(}, {"type": "MusicAndSoundVolume", "isMusic": )" +
                  (isMusic ? "true" : "false") + "}]}");
        return *object.GetComponent<engine::AudioSource>();
    }
    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(MusicAndSoundVolumeTest, TheEventPutsEachKindsStoredVolumeOnItsSources) {
    engine::AudioSource& music = Source("Music", true);
    // Two sources that are not music show that one event reaches more than the first of its kind.
    engine::AudioSource& click = Source("Click", false);
    engine::AudioSource& cheer = Source("Cheer", false);
    settings.SetMusicVolume(0.25f);
    settings.SetSFXVolume(0.5f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.8f) << "storing a volume alone applies nothing";

    DelegatesManager::OnAdjustVolume();
    EXPECT_FLOAT_EQ(music.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(click.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(cheer.Volume(), 0.5f);
}

TEST_F(MusicAndSoundVolumeTest, ASourceHearsTheEventOnlyWhileActiveAndOnceAfterReactivation) {
    const size_t before = DelegatesManager::adjustVolume.ListenerCount();
    engine::AudioSource& music = Source("Music", true, 0.6f);
    settings.SetMusicVolume(0.3f);
    music.GetGameObject().SetActive(false);
    DelegatesManager::OnAdjustVolume();
    music.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f) << "asleep during the event, and waking applies nothing";

    // This is the second time the source is switched off and on. A listener that was not removed
    // on the way would leave the count above before + 1.
    music.GetGameObject().SetActive(false);
    music.GetGameObject().SetActive(true);
    EXPECT_EQ(DelegatesManager::adjustVolume.ListenerCount(), before + 1);
    DelegatesManager::OnAdjustVolume();
    EXPECT_FLOAT_EQ(music.Volume(), 0.3f);

    GetWorld().Destroy(music.GetGameObject());
    // The listener count is read after a further frame, which gives the destruction time to take
    // effect.
    StepFrames(1);
    EXPECT_EQ(DelegatesManager::adjustVolume.ListenerCount(), before);
}

} // namespace
