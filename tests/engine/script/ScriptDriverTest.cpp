/*
 * Runs short text scripts through a ScriptDriver and checks what they did to a small scene, what
 * they printed and how many frames went by. The fixture writes two scenes to temporary assets and
 * loads Shop before any frame is stepped, so frame counts start at zero. Each Run builds a new
 * driver whose step callback advances the test world by one frame, while the world and the output
 * buffer carry over from run to run. A later script in a test therefore sees the fields, frames
 * and text that earlier ones left, and tests empty the buffer when they need fresh output.
 */
#include "engine/script/ScriptDriver.h"

#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace engine {
namespace {

using probes::Gauge;
using probes::Mode;
using probes::Probe;

// Scene order: Shop/Left (Probe), Shop/Right (Gauge, Probe), Back (inactive, Probe), Lamp.
constexpr const char* SHOP_SCENE = R"({"objects": [
    {"name": "Shop", "children": [
        {"name": "Left", "components": [{"type": "Probe", "label": "left"}]},
        {"name": "Right", "components": [{"type": "Gauge"}, {"type": "Probe", "label": "right"}]}]},
    {"name": "Back", "active": false, "components": [{"type": "Probe", "label": "back"}]},
    {"name": "Lamp"}]})";

// Asks the application to quit on its third frame.
class Quitter : public Component {
protected:
    void OnFrame() override {
        // The count rises before the comparison, so the request comes during the third OnFrame
        // call itself, not on the frame after it.
        if (++frames_ == 3) {
            GetWorld().GetApplication().Quit();
        }
    }

private:
    int frames_ = 0;
};

class ScriptDriverTest : public TestWorld {
public:
    ScriptDriverTest() {
        // The scene files name their components by type, so the probe types must be registered
        // before Shop is loaded.
        probes::RegisterProbeTypes();
        // A scene has to be in this list for the load command to accept it; a name that is not
        // there gives the "build list" error checked further down.
        assets_.Write("scenes/build.json", R"({"scenes": ["Shop", "Yard"]})");
        assets_.Write("scenes/Shop.json", SHOP_SCENE);
        assets_.Write(
            "scenes/Yard.json",
            R"({"objects": [{"name": "Yard", "components": [{"type": "Probe", "label": "yard"}]}]})");
        EXPECT_TRUE(GetWorld().System<SceneManager>().LoadNow("Shop"));
    }

    bool Run(const std::string& script) {
        // The frame length is read here, when the driver is built, so a test calls SetFrameTime
        // before Run. Replacing the driver also means that Error and QuitRequested speak of the
        // latest script alone.
        driver_ = std::make_unique<ScriptDriver>(
            GetWorld(), [this] { StepFrames(1); }, FrameTime(), out_);
        std::istringstream in(script);
        return driver_->Run(in);
    }
    // Nothing is checked on the way: the path must exist and its object must hold a Probe, or this
    // dereferences null.
    Probe& ProbeAt(const std::string& path) { return *GetWorld().FindByPath(path)->GetComponent<Probe>(); }
    // Takes the component by its position and casts it, which holds only while the Gauge stays
    // first in Right's component list in SHOP_SCENE.
    Gauge& RightGauge() { return static_cast<Gauge&>(*GetWorld().FindByPath("Shop/Right")->Components()[0]); }
    int Frames() { return static_cast<int>(GetTime().frameCount); }

protected:
    TempAssets assets_;
    std::ostringstream out_;
    std::unique_ptr<ScriptDriver> driver_;
};

// Seconds become frames by dividing by the frame length and rounding up: 1 / 0.02 is 50 frames,
// 0.01 / 0.02 is half a frame and costs one, and 0.5 at a thirtieth of a second is 15, which takes
// the total from 58 to 73. A count or wait of zero steps nothing. The carriage return in the last
// script must not become part of the number.
TEST_F(ScriptDriverTest, WaitAndFramesStepWholeFrames) {
    SetFrameTime(0.02);
    ASSERT_TRUE(Run("wait 1\n")) << driver_->Error();
    EXPECT_EQ(Frames(), 50);
    ASSERT_TRUE(Run("frames 7\nframes 0\nwait 0\n"));
    EXPECT_EQ(Frames(), 57);
    ASSERT_TRUE(Run("wait 0.01\n"));
    EXPECT_EQ(Frames(), 58) << "a part of a frame is a whole frame";
    SetFrameTime(1.0 / 30.0);
    ASSERT_TRUE(Run("wait 0.5\r\n"));
    EXPECT_EQ(Frames(), 73);
}

TEST_F(ScriptDriverTest, SeedAndClockSetTheWorldsGeneratorAndClock) {
    ASSERT_TRUE(Run("seed 42\nclock 2027-01-05T08:30:00\r\n")) << driver_->Error();
    Random expected(42);
    // Comparing five draws with a generator seeded directly shows that the world's own generator
    // was reseeded, without fixing any drawn value in the test.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetWorld().GetRandom().Range(0, 1000000), expected.Range(0, 1000000));
    }
    EXPECT_EQ(GetWorld().GetClock().Now(), (DateTime{2027, 1, 5, 8, 30, 0}));
    // The seed is the largest one accepted, 2^32 - 1. A date without a time means midnight.
    ASSERT_TRUE(Run("seed 4294967295\nclock 2027-01-06\n"));
    EXPECT_EQ(GetWorld().GetClock().Now(), (DateTime{2027, 1, 6, 0, 0, 0}));
}

// An index counts the components of that type from zero in scene order, and a type without an
// index means the first. Probe#2 is the one on Back, so inactive objects are counted too.
TEST_F(ScriptDriverTest, TargetsByTypeByIndexAndByPath) {
    struct Case {
        const char* target;
        const Component* expected;
    };
    const Case cases[] = {
        {"Probe", &ProbeAt("Shop/Left")},
        {"Probe#0", &ProbeAt("Shop/Left")},
        {"Probe#1", &ProbeAt("Shop/Right")},
        {"Probe#2", &ProbeAt("Back")},
        {"Shop/Right:Probe", &ProbeAt("Shop/Right")},
        {"Shop/Right:Gauge", &RightGauge()},
        {"Gauge", &RightGauge()},
    };
    // There is no driver until Run has been called, so a script of one frame goes first to let the
    // test call ResolveTarget directly.
    ASSERT_TRUE(Run("frames 1\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::string error;
        EXPECT_EQ(driver_->ResolveTarget(c.target, error), c.expected);
        EXPECT_EQ(error, "");
    }
    std::string error;
    EXPECT_EQ(driver_->ResolveTarget("Gauge#1", error), nullptr) << "a Probe is not counted as a Gauge";
    EXPECT_EQ(error, "the scene has no Gauge #1");
}

// The arguments are words turned into whatever the operation takes: numbers, a quoted string with
// a space, an enum name, or a path that becomes an object reference. The results build on the
// starting fields: count 3 plus 5 is 8, and the Gauge's level 0.5 plus 0.5 is 1.
TEST_F(ScriptDriverTest, CallRunsARegisteredOperationWithItsArguments) {
    ASSERT_TRUE(Run("call Probe Add 5\n"
                    "call Probe#1 Rename \"two words\"\n"
                    "call Shop/Right:Probe Configure 1 0.25 Broken\n"
                    "call Probe#2 Aim Lamp\n"
                    "call Shop/Right:Gauge Fill 0.5\n"
                    "call Probe#0 Use\n"))
        << driver_->Error();
    EXPECT_EQ(ProbeAt("Shop/Left").count, 8);
    EXPECT_EQ(ProbeAt("Shop/Left").uses, 1);
    Probe& right = ProbeAt("Shop/Right");
    EXPECT_EQ(right.label, "two words");
    EXPECT_EQ(right.count, 1);
    EXPECT_FLOAT_EQ(right.level, 0.25f);
    EXPECT_EQ(right.mode, Mode::Broken);
    EXPECT_EQ(ProbeAt("Back").target.Get(), GetWorld().FindByPath("Lamp"));
    EXPECT_FLOAT_EQ(RightGauge().level, 1.0f);
}

// The value is everything after the field name, so JSON with spaces needs no quoting. An object
// value changes just the members it names: trim gets doors 5 and width 2 but keeps its colour
// "red" and length 1. References are given as paths, and null clears them.
TEST_F(ScriptDriverTest, SetWritesAReflectedFieldFromTheRestOfTheLine) {
    ASSERT_TRUE(Run("set Probe.count 12\n"
                    "set Probe.label \"hello world\"\n"
                    "set Probe#1.mode Running\n"
                    "set Shop/Right:Probe.trim {\"doors\": 5, \"size\": {\"width\": 2}}\n"
                    "set Probe.stops [7, 8, 9]\n"
                    "set Probe.target Shop/Right\n"
                    "set Probe.partner Shop/Right:Probe\n"
                    "set Probe.icon bike\n"
                    "set Probe.spawn null\n"))
        << driver_->Error();
    Probe& left = ProbeAt("Shop/Left");
    Probe& right = ProbeAt("Shop/Right");
    EXPECT_EQ(left.count, 12);
    EXPECT_EQ(left.label, "hello world");
    EXPECT_EQ(right.mode, Mode::Running);
    EXPECT_EQ(right.trim, (probes::Trim{"red", 5, {1.0f, 2.0f}}));
    EXPECT_EQ(left.stops, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(left.target.Get(), GetWorld().FindByPath("Shop/Right"));
    EXPECT_EQ(left.partner.Get(), &right);
    EXPECT_EQ(left.icon.name, "bike");
    ASSERT_TRUE(Run("set Probe.target null\n"));
    EXPECT_FALSE(left.target);
}

// The expected text pins the field order, since label and level come before count, and the
// shortest float form, 0.1 instead of the longer digits a float really holds. The single entry in
// trims names doors only and gets the other members from the defaults. Although both refer to
// components on the same object, partner prints just the object's path while part adds the type
// after a colon.
TEST_F(ScriptDriverTest, DumpPrintsOneLineOfFieldsInDeclarationOrderWithFloatsAsWritten) {
    ASSERT_TRUE(Run("set Probe.mode Broken\n"
                    "set Probe.level 0.1\n"
                    "set Probe.trims [{\"doors\": 4}]\n"
                    "set Probe.target Lamp\n"
                    "set Probe.partner Shop/Right\n"
                    "set Probe.part Shop/Right:Probe\n"
                    "set Probe.onUse [{\"target\": \"Lamp\", \"call\": \"SetActive\", \"arg\": false}]\n"
                    "dump Probe\n"
                    "dump Gauge\n"))
        << driver_->Error();
    EXPECT_EQ(out_.str(),
              R"({"label":"left","level":0.1,"count":3,"mode":"Broken",)"
              R"("trim":{"colour":"red","doors":2,"size":{"length":1.0,"width":0.5}},"stops":[1,2],)"
              R"("trims":[{"colour":"red","doors":4,"size":{"length":1.0,"width":0.5}}],)"
              R"("target":"Lamp","partner":"Shop/Right","part":"Shop/Right:Probe","icon":null,"spawn":null,)"
              R"("onUse":[{"target":"Lamp","call":"SetActive","arg":false}],"uses":0,"total":0})"
              "\n"
              R"({"label":"gauge","level":0.5})"
              "\n");

    // A reference to a destroyed object dumps as null.
    GetWorld().Destroy(*GetWorld().FindByPath("Lamp"));
    // The buffer still holds the two earlier dumps, and one of them has Lamp as the target, so it
    // is emptied before the next look.
    out_.str("");
    ASSERT_TRUE(Run("frames 1\ndump Shop/Left:Probe\n"));
    EXPECT_NE(out_.str().find(R"("target":null,"partner":"Shop/Right")"), std::string::npos) << out_.str();
}

// Keys come out in alphabetical order, not in the order they were set, which keeps the line the
// same from run to run. An empty store still prints an object.
TEST_F(ScriptDriverTest, PrefsPrintsEveryStoredKeyAsJsonWithFloatsAsWritten) {
    ASSERT_TRUE(Run("prefs\n"));
    EXPECT_EQ(out_.str(), "{}\n");
    PreferenceStore& store = GetWorld().System<Preferences>().Store();
    store.SetInt("visits", 3);
    store.SetFloat("volume", 0.1f);
    store.SetString("name", "Ann \"the\" dealer");
    out_.str("");
    ASSERT_TRUE(Run("prefs\n"));
    EXPECT_EQ(out_.str(), R"({"name":"Ann \"the\" dealer","visits":3,"volume":0.1})"
                          "\n");
}

// The load command uses up one frame itself, so the dump on the next line already finds the Probe
// of Yard. Searching backwards from position 0 makes the last check a test of how the output
// begins.
TEST_F(ScriptDriverTest, LoadReplacesTheSceneWithinOneFrame) {
    ASSERT_TRUE(Run("load Yard\ndump Probe\n")) << driver_->Error();
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(GetWorld().FindByPath("Shop"), nullptr);
    EXPECT_EQ(out_.str().rfind(R"({"label":"yard",)", 0), 0u) << out_.str();
}

// Both ways of stopping count as success, so Run returns true and the remaining lines are skipped.
// In the second script the Quitter asks on its third frame, which is frame 4 after the one already
// run; the rest of the 1000 frames, the 5 and the wait never happen.
TEST_F(ScriptDriverTest, QuitStopsTheScriptAndSoDoesTheApplicationQuitting) {
    ASSERT_TRUE(Run("frames 1\nquit\nframes 5\n"));
    EXPECT_TRUE(driver_->QuitRequested());
    EXPECT_EQ(Frames(), 1);

    GetWorld().FindByPath("Lamp")->AddComponent<Quitter>();
    ASSERT_TRUE(Run("frames 1000\nframes 5\nwait 100\n"));
    EXPECT_EQ(Frames(), 4) << "the frame that asked to quit is the last";
}

TEST_F(ScriptDriverTest, ABadLineStopsTheScriptWithItsNumberAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Several cases sit right at a limit: 4294967296 is one more than the largest seed, 2147483648
    // one more than the largest int, and February 30 is well formed but not in the calendar.
    // Recorder differs from Nope in being a known type with no instance in the scene. In the
    // backslash case the final quote is escaped, so it belongs to the word and nothing closes it.
    const Case cases[] = {
        {"fly away", "unknown command 'fly'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait soon", "wait needs a number of seconds, not 'soon'"},
        {"wait -1", "wait needs a number of seconds, not '-1'"},
        {"wait nan", "wait needs a number of seconds, not 'nan'"},
        {"wait 1s", "wait needs a number of seconds, not '1s'"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"frames 2.5", "frames needs a whole number, not '2.5'"},
        {"frames -1", "frames needs a whole number, not '-1'"},
        {"frames", "usage: frames N"},
        {"seed -3", "seed needs a whole number from 0 to 4294967295, not '-3'"},
        {"seed 4294967296", "seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {"clock tomorrow", "clock needs a date and time like 2026-03-02T10:00:00, not 'tomorrow'"},
        {"clock 2026-02-30T10:00:00",
         "clock needs a date and time like 2026-03-02T10:00:00, not '2026-02-30T10:00:00'"},
        {"clock", "clock needs a date and time like 2026-03-02T10:00:00, not ''"},
        {"call Probe", "usage: call TARGET OPERATION [ARG...]"},
        {"call Nope Add 1", "unknown component type 'Nope'"},
        {"call Recorder Add 1", "the scene has no Recorder"},
        {"call Probe#9 Add 1", "the scene has no Probe #9"},
        {"call Probe#x Add 1", "'Probe#x': the number after # must be a whole number"},
        {"call Probe#-1 Add 1", "'Probe#-1': the number after # must be a whole number"},
        {"call Nowhere:Probe Add 1", "no object at 'Nowhere'"},
        {"call Lamp:Probe Add 1", "'Lamp' has no Probe"},
        {"call Probe Fly", "Probe has no operation Fly"},
        {"call Probe Add", "Add takes 1 argument(s), got 0"},
        {"call Probe Add 1 2", "Add takes 1 argument(s), got 2"},
        {"call Probe Add many", "argument 1: expected a whole number"},
        {"call Probe Configure 1 0.5 Flying", "argument 3: expected a name of Mode"},
        {"call Probe Rename \"unclosed", "a quoted word is not closed"},
        {"call Probe Rename \"ends with a backslash\\\"", "a quoted word is not closed"},
        {"set Probe.colour 3", "Probe has no field colour"},
        {"set Probe.count lots", "Probe.count: expected a whole number"},
        {"set Probe.count 2147483648", "Probe.count: number out of range"},
        {"set Probe.mode Flying", "Probe.mode: expected a name of Mode"},
        {"set Probe.target Nowhere", "Probe.target: no object at 'Nowhere'"},
        {"set Probe.trim {\"doors\": \"x\"}", "Probe.trim: doors: expected a whole number"},
        {"set Probe.count", "usage: set TARGET.FIELD VALUE"},
        {"set Probe 3", "usage: set TARGET.FIELD VALUE"},
        {"set Nope.count 3", "unknown component type 'Nope'"},
        {"set Probe.label \"unclosed", "a quoted word is not closed"},
        {"dump", "usage: dump TARGET"},
        {"dump Probe Gauge", "usage: dump TARGET"},
        {"dump Nope", "unknown component type 'Nope'"},
        {"prefs now", "usage: prefs"},
        {"load", "usage: load SCENE"},
        {"load Nope", "no scene named 'Nope' in the build list"},
        {"quit now", "usage: quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int framesBefore = Frames();
        out_.str("");
        EXPECT_FALSE(Run(std::string("# a comment\n\n   \n  # indented comment\nframes 1\n") + c.line +
                         "\nframes 3\ndump Probe\n"));
        EXPECT_EQ(driver_->Error(), std::string("line 6: ") + c.reason);
        EXPECT_EQ(Frames(), framesBefore + 1) << "nothing after the bad line runs";
        EXPECT_EQ(out_.str(), "");
    }
    // The scene is not reloaded between cases, so this one look covers them all. It also shows
    // that arguments are checked before an operation runs: Configure 1 0.5 Flying fails on its
    // third argument and must not leave count at 1.
    Probe& left = ProbeAt("Shop/Left");
    EXPECT_EQ(left.count, 3) << "refused lines change nothing";
    EXPECT_EQ(left.label, "left");
    EXPECT_EQ(left.mode, Mode::Idle);
}

} // namespace
} // namespace engine
