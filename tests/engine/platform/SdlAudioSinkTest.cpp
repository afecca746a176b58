#include "engine/platform/SdlAudioSink.h"

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// SDL's "disk" driver plays into a file, so a sound device exists on any machine.
class SdlAudioSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_ / "played.raw";
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    TempFolder folder_{"sdl-audio-sink"};
    std::filesystem::path file_;
};

TEST_F(SdlAudioSinkTest, TheQueueNeverHoldsMuchMoreThanATenthOfASecond) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    std::string error;
    auto sink = SdlAudioSink::Open(error);
    ASSERT_NE(sink, nullptr) << error;

    // Half a second in one frame, as after a long stall: the queue takes its tenth, the rest is dropped.
    const std::vector<float> stall(AudioClip::SAMPLE_RATE / 2, 0.25f);
    sink->Write(stall);
    EXPECT_LE(sink->QueuedSeconds(), SdlAudioSink::MAX_QUEUED_SECONDS + 1e-6);
    const size_t limit = static_cast<size_t>(SdlAudioSink::MAX_QUEUED_SECONDS * AudioClip::SAMPLE_RATE);
    EXPECT_GE(sink->SamplesDropped(), stall.size() - limit);

    // However many frames follow, the queue stays within its limit.
    const std::vector<float> frame(AudioClip::SAMPLE_RATE / 30, 0.25f);
    for (int i = 0; i < 20; ++i) {
        sink->Write(frame);
        EXPECT_LE(sink->QueuedSeconds(), SdlAudioSink::MAX_QUEUED_SECONDS + 1e-6);
    }
}

TEST_F(SdlAudioSinkTest, WithoutASoundDeviceOpeningFailsWithAReason) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(SdlAudioSink::Open(error), nullptr);
    EXPECT_NE(error.find("no sound"), std::string::npos) << error;
}

} // namespace
} // namespace engine
