/*
 * Loads small scene files written to a temporary folder and checks when and how one scene replaces
 * another: by name, by build index, at once or in the background. Recorder components in those
 * scenes append entries such as "a1:frame" to one static journal, and the tests read the order of
 * events from it. A test first brings up Alpha and clears the journal, then requests a load, then
 * steps frames, because a requested scene is swapped in while a frame is stepped and not inside
 * the request. Failing loads are judged by the log and by Alpha still being there.
 */
#include "engine/data/SceneManager.h"

#include "engine/core/Log.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using probes::Recorder;
using Journal = std::vector<std::string>;

// Frames to wait for a background read before giving up; each waits a millisecond for the reading thread.
constexpr int ASYNC_FRAME_LIMIT = 10000;

class SceneManagerTest : public TestWorld {
public:
    // The journal is static and outlives a fixture, so entries from an earlier test have to be
    // dropped here. The build list names Missing without a file being written for it, which
    // separates a scene that is unknown from one that is listed but can't be read.
    SceneManagerTest() {
        probes::RegisterProbeTypes();
        Recorder::Journal().clear();
        assets_.Write("scenes/build.json",
                      R"({"scenes": ["Alpha", "Beta", "Broken", "Missing", "NoObjects"]})");
        assets_.Write("scenes/Alpha.json", R"({"objects": [
            {"name": "A1", "components": [{"type": "Recorder", "label": "a1"}], "children": [{"name": "Inner"}]}]})");
        assets_.Write("scenes/Beta.json", R"({"objects": [
            {"name": "B1", "components": [{"type": "Recorder", "label": "b1"}],
             "children": [{"name": "B2", "components": [{"type": "Recorder", "label": "b2"}]}]},
            {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]}]})");
        // Cut off in the middle of the list, so parsing fails. NoObjects below parses but lacks
        // the "objects" list, which makes it fail one step later.
        assets_.Write("scenes/Broken.json", R"({"objects": [{"name": "X", )");
        assets_.Write("scenes/NoObjects.json", R"({"things": []})");
    }

    SceneManager& Scenes() { return GetWorld().System<SceneManager>(); }
    GameObject* At(const std::string& path) { return GetWorld().FindByPath(path); }
    // Starts in Alpha with its first frame behind it and an empty journal.
    void StartInAlpha() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Scenes().LoadNow("Alpha"));
        // Gets a1's first-frame entry written before the journal is cleared, so that the next
        // frame adds just "a1:frame".
        StepFrames(1);
        Recorder::Journal().clear();
    }
    static bool Logged(const std::string& entry) {
        const Journal& j = Recorder::Journal();
        return std::find(j.begin(), j.end(), entry) != j.end();
    }
    // Gives the journal's size when the entry is absent. Callers have to compare the result with
    // the size before they read anything into its position.
    static size_t IndexOf(const std::string& entry) {
        const Journal& j = Recorder::Journal();
        return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
    }
    // Steps frames until the background load reports done, within a bound.
    void StepUntilDone(const SceneLoad& load, const std::string& staysUntilDone) {
        for (int i = 0; i < ASYNC_FRAME_LIMIT && !load.isDone; ++i) {
            // Checked before each step while the load is still pending, so a scene torn down too
            // early is caught in the frame after it happens.
            ASSERT_NE(At(staysUntilDone), nullptr) << "the current scene stays until the new one replaces it";
            StepFrames(1);
            if (!load.isDone) {
                // Without the pause the frames could run out before the reading thread gets its
                // turn. With it, giving up takes at least ten seconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_TRUE(load.isDone);
    }

protected:
    TempAssets assets_;
};

TEST_F(SceneManagerTest, LoadByNameReplacesTheSceneAtTheEndOfTheFrame) {
    StartInAlpha();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Alpha");
    EXPECT_EQ(Scenes().ActiveSceneIndex(), 0);
    ASSERT_TRUE(Scenes().LoadScene("Beta"));
    EXPECT_NE(At("A1"), nullptr) << "not replaced at once";
    EXPECT_EQ(At("B1"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Alpha");

    StepFrames(1);
    EXPECT_EQ(At("A1"), nullptr);
    EXPECT_EQ(At("A1/Inner"), nullptr);
    ASSERT_NE(At("B1/B2"), nullptr);
    // Lookup by path finds inactive objects too, so Off exists although its Recorder has written
    // nothing.
    EXPECT_FALSE(At("Off")->ActiveSelf());
    EXPECT_EQ(Scenes().ActiveSceneName(), "Beta");
    EXPECT_EQ(Scenes().ActiveSceneIndex(), 1);
    // Compares the whole journal, so an extra entry fails as well. Creation and activation come in
    // pairs, parent before child: b1 has both behind it before b2 is created.
    EXPECT_EQ(Recorder::Journal(),
              (Journal{"a1:frame", "a1:destroyed", "b1:create", "b1:activate", "b2:create", "b2:activate"}))
        << "the old scene ran the whole frame; the new one is created, not yet started";
    StepFrames(1);
    EXPECT_TRUE(Logged("b1:first"));
    EXPECT_FALSE(Logged("off:create"));
}

TEST_F(SceneManagerTest, LoadByBuildIndex) {
    StartInAlpha();
    EXPECT_EQ(Scenes().BuildList(),
              (std::vector<std::string>{"Alpha", "Beta", "Broken", "Missing", "NoObjects"}));
    EXPECT_EQ(Scenes().BuildIndexOf("Beta"), 1);
    EXPECT_EQ(Scenes().BuildIndexOf("Gamma"), -1);
    ASSERT_TRUE(Scenes().LoadScene(1));
    StepFrames(1);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Beta");
    ASSERT_TRUE(Scenes().LoadScene(0));
    StepFrames(1);
    EXPECT_NE(At("A1"), nullptr);

    // With five scenes the valid indices are 0 to 4, so 5 is the first one past the end. -1 is
    // what BuildIndexOf gives for an unknown name, so passing that result straight on is refused
    // too.
    for (int index : {-1, 5, 1000}) {
        SCOPED_TRACE(index);
        LogCapture log;
        EXPECT_FALSE(Scenes().LoadScene(index));
        EXPECT_TRUE(log.Contains("no scene at build index " + std::to_string(index)));
        // A refused request must leave nothing queued, which shows only once a frame has passed.
        StepFrames(1);
        EXPECT_EQ(Scenes().ActiveSceneName(), "Alpha");
        EXPECT_NE(At("A1"), nullptr);
    }
}

TEST_F(SceneManagerTest, KeptAliveObjectsSurviveALoad) {
    StartInAlpha();
    GameObject& music = CreateObject("Music");
    // Only the root is marked as kept; Track has to survive as its child. The label is set once
    // AddComponent has returned, so an entry written during that call can't read "track:create".
    CreateObject("Track", &music).AddComponent<Recorder>()->label = "track";
    GetWorld().KeepAlive(music);
    LogCapture log;
    GetWorld().KeepAlive(*At("A1/Inner"));
    EXPECT_TRUE(log.Contains("only root objects can be kept"));

    ASSERT_TRUE(Scenes().LoadScene("Beta"));
    StepFrames(1);
    // Comparing addresses shows that it is the same object, not one rebuilt under the same name.
    EXPECT_EQ(At("Music"), &music);
    EXPECT_NE(At("Music/Track"), nullptr);
    EXPECT_EQ(At("A1/Inner"), nullptr);
    EXPECT_FALSE(Logged("track:destroyed"));
    ASSERT_TRUE(Scenes().LoadScene("Alpha"));
    StepFrames(1);
    EXPECT_EQ(At("Music"), &music) << "kept across every later load too";
    EXPECT_FALSE(Logged("track:destroyed"));
    EXPECT_FALSE(Logged("track:create")) << "created once, before it was kept, and never again";
}

TEST_F(SceneManagerTest, AnUnknownOrUnreadableSceneIsLoggedAndTheCurrentOneStays) {
    struct Case {
        const char* scene;
        bool accepted;
        const char* logged;
    };
    // A name outside the build list is turned down by LoadScene itself. A listed scene is
    // accepted, and its file's faults surface when the frame is stepped. "../scenes/Alpha" would
    // lead to an existing file, yet it is refused because names are matched against the list.
    const Case cases[] = {
        {"Nope", false, "scene 'Nope' is not in the build list"},
        {"../scenes/Alpha", false, "is not in the build list"},
        {"Broken", true, "scenes/Broken.json: not valid JSON"},
        {"Missing", true, "scenes/Missing.json: cannot be read"},
        {"NoObjects", true, "scenes/NoObjects.json: objects: expected a list of objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        StartInAlpha();
        LogCapture log;
        EXPECT_EQ(Scenes().LoadScene(c.scene), c.accepted);
        StepFrames(1);
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Scenes().ActiveSceneName(), "Alpha");
        EXPECT_NE(At("A1"), nullptr);
        // The old scene may be torn down only after the new file has proved usable; otherwise a
        // bad file would leave an empty world.
        EXPECT_FALSE(Logged("a1:destroyed"));
        // LoadNow has its outcome before it returns, so it gives false even for the scenes
        // LoadScene accepted.
        EXPECT_FALSE(Scenes().LoadNow(c.scene));
        EXPECT_NE(At("A1"), nullptr);
    }
}

TEST_F(SceneManagerTest, ABackgroundLoadIsDoneOnlyOnceTheSceneHasBeenReplaced) {
    StartInAlpha();
    const auto load = Scenes().LoadSceneAsync("Beta");
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(load->sceneName, "Beta");
    StepUntilDone(*load, "A1");
    EXPECT_FALSE(load->failed);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_NE(At("B1"), nullptr);
    EXPECT_EQ(At("A1"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Beta");
}

TEST_F(SceneManagerTest, ABackgroundLoadThatCannotSucceedReportsFailure) {
    StartInAlpha();
    LogCapture log;
    const auto unknown = Scenes().LoadSceneAsync("Nope");
    // Even a refused name yields a handle that can be read. It is finished from the start, so code
    // waiting on isDone doesn't hang.
    EXPECT_TRUE(unknown->isDone);
    EXPECT_TRUE(unknown->failed);

    const auto broken = Scenes().LoadSceneAsync("Broken");
    StepUntilDone(*broken, "A1");
    // isDone means finished, not succeeded; failed tells the two apart.
    EXPECT_TRUE(broken->failed);
    EXPECT_TRUE(log.Contains("Broken.json: not valid JSON"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Alpha");
    EXPECT_NE(At("A1"), nullptr);
}

TEST_F(SceneManagerTest, SceneLoadedListenersRunAfterCreationAndActivationAndBeforeAnyFirstFrame) {
    std::vector<std::string> seenInListener;
    // The listener captures local variables by reference, so loads that trigger it must happen
    // while this test's body is running.
    Scenes().AddSceneLoadedListener([&](const std::string& name) {
        Recorder::Journal().push_back("loaded:" + name);
        seenInListener.push_back(At("B1/B2") ? "B1/B2" : "nothing");
    });
    StartInAlpha();
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "in the background" : "by name");
        if (async) {
            // The returned handle is a temporary that lives until the end of this statement, which
            // covers the whole wait.
            StepUntilDone(*Scenes().LoadSceneAsync("Beta"), "A1");
        } else {
            ASSERT_TRUE(Scenes().LoadScene("Beta"));
            StepFrames(1);
        }
        // The swap ends the previous frame, so the new scene's first-frame entries need one more.
        StepFrames(1);
        const size_t loaded = IndexOf("loaded:Beta");
        ASSERT_LT(loaded, Recorder::Journal().size());
        for (const char* before : {"b1:create", "b1:activate", "b2:create", "b2:activate"}) {
            EXPECT_LT(IndexOf(before), loaded) << before;
        }
        // A missing entry would have the journal's size as its index and pass the first check,
        // hence the second one.
        for (const char* after : {"b1:first", "b2:first", "b1:frame"}) {
            EXPECT_GT(IndexOf(after), loaded) << after;
            EXPECT_LT(IndexOf(after), Recorder::Journal().size()) << after;
        }
        EXPECT_EQ(seenInListener.back(), "B1/B2") << "the listener can reach the new scene";
        ASSERT_TRUE(Scenes().LoadNow("Alpha"));
        // IndexOf finds the first match, so entries left from the first pass would answer for the
        // second.
        Recorder::Journal().clear();
    }
}

} // namespace
} // namespace engine
