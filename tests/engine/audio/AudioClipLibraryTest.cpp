/*
 * Checks the named clips that AudioClipLibrary hands out and how they are read from scene data.
 * One parameterised test applies the same checks for name, length and loudness to a table of
 * clips; the tests after it compare raw samples for loop seams and engine sounds. The last one
 * takes the codec through a good name, a bad name and null in that order, since each step relies
 * on the value the previous one left.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Largest distance from zero, so a loud negative sample counts too. An empty clip gives 0 and
// fails the audible check.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, IsMadeOnceAudibleAndWithinRange) {
    const AudioClipRef clip = AudioClipLibrary::Find(GetParam().name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), GetParam().name);
    EXPECT_GE(clip->Length(), GetParam().minSeconds);
    EXPECT_LE(clip->Length(), GetParam().maxSeconds);
    EXPECT_GT(Peak(*clip), 0.1f);
    EXPECT_LE(Peak(*clip), 1.0f);
    EXPECT_EQ(AudioClipLibrary::Find(GetParam().name), clip) << "one shared clip per name";
}

// The last argument names each case after its clip. GoogleTest wants such names unique and made of
// letters, digits or underscores, so a clip listed twice or named with a space breaks the suite.
INSTANTIATE_TEST_SUITE_P(
    Library, ClipTest,
    ::testing::Values(
        ClipCase{"Click", 0.01, 0.1}, ClipCase{"Chime", 0.5, 3.0}, ClipCase{"WheelTick", 0.005, 0.05},
        ClipCase{"WheelWin", 0.5, 3.0}, ClipCase{"Footstep", 0.05, 0.3}, ClipCase{"DoorChime", 0.5, 3.0},
        ClipCase{"Till", 0.3, 2.0}, ClipCase{"TheftAlarm", 0.5, 3.0}, ClipCase{"GuardWhistle", 0.3, 2.0},
        ClipCase{"BalloonPop", 0.05, 0.5}, ClipCase{"Cry", 0.5, 2.0}, ClipCase{"BowDraw", 0.2, 1.0},
        ClipCase{"ArrowLoose", 0.1, 0.6}, ClipCase{"ArrowThud", 0.05, 0.4}, ClipCase{"EngineHum", 0.5, 4.0},
        ClipCase{"EngineCommuter", 0.5, 4.0}, ClipCase{"EngineTourer", 0.5, 4.0},
        ClipCase{"EngineSport", 0.5, 4.0}, ClipCase{"MusicLoop", 2.0, 30.0}, ClipCase{"MenuMusic", 6.0, 30.0},
        ClipCase{"ShowroomMusic", 6.0, 30.0}, ClipCase{"BalloonMusic", 6.0, 30.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A loop that jumps at its seam clicks audibly once per turn.
TEST(AudioClipLibraryTest, LoopingClipsJoinWithoutAJump) {
    for (const char* name : {"EngineHum", "EngineCommuter", "EngineTourer", "EngineSport", "MusicLoop",
                             "MenuMusic", "ShowroomMusic", "BalloonMusic"}) {
        const auto& s = AudioClipLibrary::Find(name)->Samples();
        // The seam is the step from the last sample back to the first. It may be as large as the
        // biggest step inside the clip, so if neighbours differ by up to 0.05, a seam of 0.2
        // fails.
        const float seam = std::abs(s.front() - s.back());
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LE(seam, largestStep) << name;
    }
}

TEST(AudioClipLibraryTest, UnknownNamesFindNothing) {
    // Differs from Click in case alone, so lookup is case-sensitive.
    EXPECT_EQ(AudioClipLibrary::Find("click"), nullptr);
    EXPECT_EQ(AudioClipLibrary::Find(""), nullptr);
    for (const std::string& name : AudioClipLibrary::Names()) {
        EXPECT_NE(AudioClipLibrary::Find(name), nullptr) << name;
    }
}

// Each bike category sounds like itself: the engines differ in their firing rhythm, not only in volume.
TEST(AudioClipLibraryTest, EnginesOfTheCategoriesSoundDifferent) {
    const auto& commuter = AudioClipLibrary::Find("EngineCommuter")->Samples();
    const auto& tourer = AudioClipLibrary::Find("EngineTourer")->Samples();
    const auto& sport = AudioClipLibrary::Find("EngineSport")->Samples();
    // Mean absolute difference over the part both clips have, as their lengths may differ.
    // Identical sounds give 0, and the limit of 0.02 is an average per sample.
    auto difference = [](const std::vector<float>& a, const std::vector<float>& b) {
        double sum = 0.0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            sum += std::abs(a[i] - b[i]);
        }
        return sum / static_cast<double>(std::min(a.size(), b.size()));
    };
    EXPECT_GT(difference(commuter, tourer), 0.02);
    EXPECT_GT(difference(tourer, sport), 0.02);
    EXPECT_GT(difference(commuter, sport), 0.02);
}

TEST(AudioClipCodecTest, ReadsByNameAndExplainsAnUnknownName) {
    World world;
    const ReadContext ctx(world, "scene.json");
    AudioClipRef clip;
    std::string error;
    ASSERT_TRUE(JsonCodec<AudioClipRef>::Read(clip, Json("Chime"), ctx, error));
    EXPECT_EQ(clip, AudioClipLibrary::Find("Chime"));
    EXPECT_EQ(JsonCodec<AudioClipRef>::Write(clip, WriteContext{}), Json("Chime"));
    EXPECT_FALSE(JsonCodec<AudioClipRef>::Read(clip, Json("Gong"), ctx, error));
    EXPECT_NE(error.find("no audio clip named 'Gong'"), std::string::npos);
    EXPECT_EQ(clip, AudioClipLibrary::Find("Chime")) << "a bad name leaves the field alone";
    // Null is a valid value and clears the field, unlike an unknown name, which fails and keeps
    // it.
    ASSERT_TRUE(JsonCodec<AudioClipRef>::Read(clip, Json(nullptr), ctx, error));
    EXPECT_EQ(clip, nullptr);
}

} // namespace
} // namespace engine
