/*
 * Checks sound output sample by sample: an AudioSource plays a clip from the library, the
 * AudioMixer mixes the playing sources once per stepped frame, and CaptureSink appends the result
 * to heard, which the tests compare with the clip's own samples. Indexes in heard count from the
 * last clear, and silent frames are written too. Two tests use SilentSink instead, to show that
 * time and playback move on without a listener.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectBuilder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Keeps everything the mixer writes, so tests can listen.
class CaptureSink : public AudioSink {
public:
    // Keeps a reference, so the vector has to outlive the last Write.
    explicit CaptureSink(std::vector<float>& out) : out_(out) {}
    void Write(std::span<const float> samples) override {
        out_.insert(out_.end(), samples.begin(), samples.end());
    }

private:
    std::vector<float>& out_;
};

class AudioSourceTest : public TestWorld {
public:
    AudioSourceTest() {
        // 441 samples a frame, so frame k holds samples 441k.. of the output.
        SetFrameTime(0.01);
        GetWorld().System<AudioMixer>().SetSink(std::make_unique<CaptureSink>(heard));
    }

    // The object is named after the clip, and the mixer's record of sources later shows that name.
    // Nothing plays until the test calls Play.
    AudioSource& Source(const char* clip, float volume = 1.0f, bool loop = false) {
        auto* source = CreateObject(clip).AddComponent<AudioSource>();
        source->SetClip(AudioClipLibrary::Find(clip));
        source->SetVolume(volume);
        source->SetLoop(loop);
        return *source;
    }

    std::vector<float> heard;
};

// 44100 samples a second for 0.01 s; tests that set another frame time cannot use it.
constexpr size_t SAMPLES_PER_FRAME = 441;

TEST_F(AudioSourceTest, PlayedClipIsHeardAtItsVolumeAndEndsByItself) {
    AudioSource& click = Source("Click", 0.5f);
    const auto& samples = click.Clip()->Samples();
    click.Play();
    EXPECT_TRUE(click.IsPlaying());
    StepFrames(1);
    ASSERT_EQ(heard.size(), SAMPLES_PER_FRAME);
    for (size_t i = 0; i < SAMPLES_PER_FRAME; ++i) {
        ASSERT_FLOAT_EQ(heard[i], samples[i] * 0.5f) << i;
    }
    // With the frame before, this is one frame more than the clip fills completely. For 1000
    // samples it makes 3 frames or 1323 samples, so the last one heard lies after the end.
    StepFrames(static_cast<int>(samples.size() / SAMPLES_PER_FRAME));
    EXPECT_FALSE(click.IsPlaying());
    EXPECT_EQ(heard.back(), 0.0f) << "silence once the clip is over";
}

TEST_F(AudioSourceTest, LoopWrapsAroundAndKeepsPlaying) {
    AudioSource& hum = Source("EngineHum", 1.0f, true);
    const auto& samples = hum.Clip()->Samples();
    hum.Play();
    // Three frames beyond the whole ones carry the loop past its seam by more than 882 samples, so
    // index size + 5 has been heard.
    const int frames = static_cast<int>(samples.size() / SAMPLES_PER_FRAME) + 3;
    StepFrames(frames);
    EXPECT_TRUE(hum.IsPlaying());
    const size_t played = static_cast<size_t>(frames) * SAMPLES_PER_FRAME;
    EXPECT_EQ(hum.PlaybackTime() * AudioClip::SAMPLE_RATE, static_cast<double>(played % samples.size()));
    EXPECT_FLOAT_EQ(heard[samples.size() + 5], samples[5]);
}

TEST_F(AudioSourceTest, StopSilencesAtOnceAndANewClipStopsTheOldOne) {
    AudioSource& music = Source("MusicLoop", 1.0f, true);
    music.Play();
    StepFrames(2);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.PlaybackTime(), 0.0);
    // Cleared so that the next frame stands alone: a stopped source still leaves a frame of zeros,
    // not a missing one.
    heard.clear();
    StepFrames(1);
    EXPECT_EQ(heard, std::vector<float>(SAMPLES_PER_FRAME, 0.0f));
    music.Play();
    StepFrames(1);
    music.SetClip(AudioClipLibrary::Find("Chime"));
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, SourcesAddUpAndTheSumIsClipped) {
    AudioSource& a = Source("EngineHum", 1.0f, true);
    AudioSource& b = Source("EngineHum", 1.0f, true);
    AudioSource& c = Source("EngineHum", 1.0f, true);
    a.Play();
    b.Play();
    c.Play();
    StepFrames(5);
    const auto& samples = a.Clip()->Samples();
    float loudest = 0.0f;
    for (size_t i = 0; i < heard.size(); ++i) {
        // The clamp belongs to the sum, not to the single source: three samples of 0.5 make 1.5
        // and come out as 1.
        ASSERT_FLOAT_EQ(heard[i], std::clamp(3.0f * samples[i], -1.0f, 1.0f)) << i;
        loudest = std::max(loudest, std::abs(heard[i]));
    }
    EXPECT_EQ(loudest, 1.0f) << "three hums at full volume go beyond full scale";
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipAndEndsAlone) {
    AudioSource& source = Source("EngineHum", 0.5f, true);
    source.Play();
    const AudioClipRef tick = AudioClipLibrary::Find("WheelTick");
    source.PlayOneShot(tick);
    StepFrames(1);
    const auto& hum = source.Clip()->Samples();
    // The source's volume of 0.5 applies to the one-shot as well as to the clip.
    EXPECT_FLOAT_EQ(heard[10], 0.5f * (hum[10] + tick->Samples()[10]));
    // Six frames are 2646 samples. WheelTick lasts at most 0.05 s, or 2205 samples, so the hum is
    // alone again.
    StepFrames(5);
    EXPECT_FLOAT_EQ(heard.back(), 0.5f * hum[heard.size() - 1]);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedToZeroToOne) {
    AudioSource& s = Source("Click");
    // NaN falls to 0, so a bad number silences the source rather than reaching the mix.
    for (auto [given, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.0f}}) {
        s.SetVolume(given);
        EXPECT_EQ(s.Volume(), kept) << given;
    }
}

TEST_F(AudioSourceTest, PlaybackAdvancesInRealTimeWhenTheGameIsPausedAndWithTheSilentSink) {
    GetWorld().System<AudioMixer>().SetSink(std::make_unique<SilentSink>());
    AudioSource& music = Source("MusicLoop");
    music.Play();
    // Stops game time; the ten frames of 0.01 s must still count as 0.1 s of playback and 4410
    // samples.
    GetTime().timeScale = 0.0;
    StepFrames(10);
    EXPECT_DOUBLE_EQ(music.PlaybackTime(), 0.1);
    EXPECT_EQ(static_cast<SilentSink&>(GetWorld().System<AudioMixer>().Sink()).SamplesWritten(), 4410u);
}

// Headless, sources are not mixed, only moved on: every kind of playback (plain, looping, pitched, looping
// and pitched) must stand exactly where the mixed one stands, frame by frame.
TEST_F(AudioSourceTest, TheSilentSinkLeavesEverySourceWhereMixingWould) {
    struct Playback {
        const char* clip;
        bool loop;
        float pitch;
    };
    const Playback kinds[] = {{"Chime", false, 1.0f},    {"EngineHum", true, 1.0f}, {"Chime", false, 1.7f},
                              {"EngineHum", true, 0.6f}, {"MusicLoop", true, 3.3f}, {"Click", false, 0.8f}};
    // Both worlds have to step by the same 1/30 s, 1470 samples a frame, or the positions drift
    // apart.
    SetFrameTime(1.0 / 30.0);
    std::vector<AudioSource*> mixed;
    for (const Playback& kind : kinds) {
        AudioSource& source = Source(kind.clip, 0.7f, kind.loop);
        source.SetPitch(kind.pitch);
        source.Play();
        mixed.push_back(&source);
    }
    World silentWorld;
    silentWorld.System<AudioMixer>().SetSink(std::make_unique<SilentSink>());
    std::vector<AudioSource*> unheard;
    for (const Playback& kind : kinds) {
        auto* source = silentWorld.CreateObject(kind.clip).AddComponent<AudioSource>();
        source->SetClip(AudioClipLibrary::Find(kind.clip));
        source->SetVolume(0.7f);
        source->SetLoop(kind.loop);
        source->SetPitch(kind.pitch);
        source->Play();
        unheard.push_back(source);
    }
    for (int frame = 0; frame < 200; ++frame) {
        StepFrames(1);
        silentWorld.Step(1.0 / 30.0);
        for (size_t i = 0; i < mixed.size(); ++i) {
            ASSERT_EQ(unheard[i]->IsPlaying(), mixed[i]->IsPlaying()) << kinds[i].clip << " frame " << frame;
            // Compared exactly, so the silent path may not differ even by rounding at pitches such
            // as 1.7.
            ASSERT_EQ(unheard[i]->PlaybackTime(), mixed[i]->PlaybackTime())
                << kinds[i].clip << " frame " << frame;
        }
    }
    EXPECT_FALSE(mixed[0]->IsPlaying()) << "the plain clip ended within the frames compared";
    EXPECT_TRUE(mixed[1]->IsPlaying());
    EXPECT_EQ(static_cast<SilentSink&>(silentWorld.System<AudioMixer>().Sink()).SamplesWritten(),
              heard.size());
}

TEST_F(AudioSourceTest, FractionsOfASampleCarryOverBetweenFrames) {
    // Sixty frames of 735 samples make 44100. 1/60 has no exact binary form, so a frame may fall a
    // hair short of 735, and dropping that rest would lose samples.
    SetFrameTime(1.0 / 60.0);
    StepFrames(60);
    EXPECT_EQ(heard.size(), static_cast<size_t>(AudioClip::SAMPLE_RATE));
}

TEST_F(AudioSourceTest, DeactivationStopsAndAnInactiveSourceRefusesToPlay) {
    AudioSource& source = Source("Chime");
    source.Play();
    StepFrames(1);
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("not active"));
    heard.clear();
    StepFrames(1);
    EXPECT_EQ(heard, std::vector<float>(SAMPLES_PER_FRAME, 0.0f));
    // Deactivation also takes the source off the mixer's list, while the frame of silence is still
    // written.
    EXPECT_EQ(GetWorld().System<AudioMixer>().SourceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnCreateStartsOnceFromSceneData) {
    // The builder finds the type by the name in the data, so it has to be registered first.
    RegisterAudioTypes();
    LogCapture log;
    {
        World::Batch batch(GetWorld());
        ObjectBuilder builder(GetWorld(), "test.json");
        builder.Add(
            Json::parse(R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "MusicLoop",
                                    "volume": 3, "loop": true, "playOnCreate": true}]})"),
            nullptr);
        builder.Finish();
    }
    auto* source = GetWorld().FindComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    // The volume of 3 from the data is clamped and reported, and the load still goes through.
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_TRUE(log.Contains("outside 0..1"));
    source->GetGameObject().SetActive(false);
    source->GetGameObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying()) << "only creation starts it";
}

// A pitch of 2 reads the clip twice as fast, between samples by interpolation; the clip ends in half the
// time.
TEST_F(AudioSourceTest, PitchChangesThePlaybackRate) {
    AudioSource& chime = Source("Chime");
    const auto& samples = chime.Clip()->Samples();
    chime.SetPitch(2.0f);
    chime.Play();
    StepFrames(1);
    for (size_t i = 0; i < SAMPLES_PER_FRAME; ++i) {
        ASSERT_FLOAT_EQ(heard[i], samples[2 * i]) << i;
    }
    // One frame has run already. For 44100 samples this is 50: after 49 frames 43218 samples are
    // used up and the clip plays on; 51 frames would need 44982, so it has ended.
    const int framesAtDoubleSpeed = static_cast<int>(samples.size() / (2 * SAMPLES_PER_FRAME));
    StepFrames(framesAtDoubleSpeed - 2);
    EXPECT_TRUE(chime.IsPlaying());
    StepFrames(2);
    EXPECT_FALSE(chime.IsPlaying()) << "half the time at twice the rate";

    chime.SetPitch(1.5f);
    chime.Play();
    heard.clear();
    StepFrames(1);
    // At 1.5, output sample 1 reads position 1.5, halfway between samples 1 and 2, hence the plain
    // average.
    EXPECT_FLOAT_EQ(heard[1], 0.5f * (samples[1] + samples[2]));
    for (auto [given, kept] : {std::pair{10.0f, 4.0f}, {0.0f, 0.25f}, {NAN, 1.0f}}) {
        chime.SetPitch(given);
        EXPECT_EQ(chime.Pitch(), kept) << given;
    }
}

TEST_F(AudioSourceTest, FadeScalesTheSoundWithoutTouchingTheVolume) {
    AudioSource& hum = Source("EngineHum", 0.8f, true);
    hum.SetFade(0.5f);
    hum.Play();
    StepFrames(1);
    // Volume and fade multiply: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(heard[100], hum.Clip()->Samples()[100] * 0.4f);
    EXPECT_EQ(hum.Volume(), 0.8f);
}

// A notice that sounds as it shows: every activation plays, and each play is on the mixer's record.
TEST_F(AudioSourceTest, PlayOnActivateSoundsEveryTimeAndTheMixerRecordsWhatPlayed) {
    AudioSource& till = Source("Till");
    // Set after creation, when the object is already active, so the first play comes from the
    // first turn of the loop.
    till.playOnActivate = true;
    auto& mixer = GetWorld().System<AudioMixer>();
    EXPECT_FALSE(mixer.WasPlayed("Till"));
    for (int shown = 1; shown <= 2; ++shown) {
        till.GetGameObject().SetActive(false);
        till.GetGameObject().SetActive(true);
        EXPECT_TRUE(till.IsPlaying());
        // Moves real time on, so the second record has a later time than the first.
        StepFrames(3);
    }
    ASSERT_EQ(mixer.Played().size(), 2u);
    EXPECT_EQ(mixer.Played()[0].clip, "Till");
    EXPECT_EQ(mixer.Played()[1].source, "Till");
    EXPECT_GT(mixer.Played()[1].realTime, mixer.Played()[0].realTime);
    till.PlayOneShot(AudioClipLibrary::Find("Click"));
    EXPECT_TRUE(mixer.WasPlayed("Click"));
}

} // namespace
} // namespace engine
