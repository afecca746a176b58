#include "tools/scene_snapshot/SceneSnapshot.h"

#include "app/showroom/TypeRegistry.h"
#include "engine/data/Assets.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TempAssets.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using engine::Json;

// The scenes and templates of the committed snapshot build exactly its trees. When a change of data is meant
// to change the game, `./dev snapshot` writes the snapshot anew (with any new template) and its diff shows
// what changed.
TEST(SceneSnapshotTest, TheShippedDataBuildsTheTreesOfTheCommittedSnapshot) {
    RegisterAllTypes();
    const auto committed = engine::Assets::ParseJson(
        [] {
            std::ifstream in("tests/data/snapshot.json");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        "tests/data/snapshot.json");
    ASSERT_TRUE(committed) << "tests/data/snapshot.json is missing or broken: run ./dev snapshot";
    const Json now = SceneSnapshot::Take(SceneSnapshot::Of(*committed));
    EXPECT_EQ(SceneSnapshot::FirstDifference(*committed, now), "")
        << "the data builds other trees than tests/data/snapshot.json: if that is meant, run ./dev snapshot";
}

// A small data set: a scene that places a template twice and overrides one of its parts.
class SnapshotOfDataTest : public ::testing::Test {
protected:
    SnapshotOfDataTest() {
        probes::RegisterProbeTypes();
        assets.Write("scenes/Yard.json", R"({"objects": [
            {"name": "Left", "template": "Shed", "position": [-3, 0, 0]},
            {"name": "Right", "template": "Shed", "position": [3, 0, 0],
             "children": [{"name": "Door", "components": [{"type": "Probe", "count": 9}]}]}]})");
        WriteShed(R"({"type": "Probe", "label": "door"})");
    }
    void WriteShed(const std::string& door) {
        assets.Write("templates/Shed.json",
                     R"({"name": "Shed", "children": [{"name": "Door", "components": [)" + door + "]}]}");
    }
    Json Take() { return SceneSnapshot::Take({{"Yard"}, {"Shed"}}); }
    engine::TempAssets assets;
};

TEST_F(SnapshotOfDataTest, WritesOnlyWhatDiffersFromFreshObjectsAndNamesTheFirstChange) {
    const Json before = Take();
    const Json& right = before["scenes"]["Yard"][1];
    EXPECT_EQ(right["position"], Json::array({3.0, 0.0, 0.0}));
    EXPECT_FALSE(right.contains("scale")) << "a field at its default is left out";
    const Json& door = right["children"][0]["components"][0];
    EXPECT_EQ(door["label"], "door");
    EXPECT_EQ(door["count"], 9);
    EXPECT_EQ(SceneSnapshot::FirstDifference(before, Take()), "") << "the same data gives the same snapshot";

    WriteShed(R"({"type": "Probe", "label": "gate"})");
    EXPECT_EQ(SceneSnapshot::FirstDifference(before, Take()),
              "/scenes/Yard/Left/children/Door/components/Probe/label: \"door\" before, now \"gate\"");
    WriteShed(R"({"type": "Probe", "label": "door"}, {"type": "Gauge"})");
    EXPECT_EQ(SceneSnapshot::FirstDifference(before, Take()),
              "/scenes/Yard/Left/children/Door/components: 1 entries, now 2");
}

} // namespace
