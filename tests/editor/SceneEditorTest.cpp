/*
 * Drives SceneEditor on a small scene built from a template, and on copies of the shipped data. An
 * edit has two results that must agree: the document's JSON and the live objects in the World, so
 * tests take snapshots of both and compare them after undo, redo, save, reload or play. The
 * fixture writes the files and registers the types first; Open then reads a document and builds
 * its objects into the one World that all editors of a test share. Edits report success as a bool
 * and leave their reason in Refusal.
 */
#include "app/editor/SceneEditor.h"

#include "app/showroom/EditorSettings.h"
#include "app/showroom/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectWriter.h"
#include "game/core/GameSettingsData.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using editor::SceneDocument;
using editor::SceneEditor;
using engine::GameObject;
using engine::Json;

// The values here are the ones an instance starts from, such as count 5, which Yard1 overrides
// with 7 while it keeps the label "shed".
const char* SHED = R"({"name": "Shed", "components": [{"type": "Probe", "label": "shed", "count": 5}],
  "children": [{"name": "Door", "components": [{"type": "Gauge", "level": 0.25}]},
               {"name": "Roof", "components": [{"type": "Gauge", "level": 0.1}]}]})";

// Yard1 has an entry for the template's Door but none for its Roof, so edits cover both extending
// an entry and creating one. Ground names Pole/Top before Pole is declared, so references must
// resolve whatever the order in the file.
const char* YARD = R"({"objects": [
  {"name": "Ground", "components": [{"type": "Probe", "label": "ground", "target": "Pole/Top"}]},
  {"name": "Yard1", "template": "Shed", "position": [1, 0, 2], "components": [{"type": "Probe", "count": 7}],
   "children": [{"name": "Door", "active": false}]},
  {"name": "Pole", "children": [{"name": "Top", "position": [0, 3, 0]}]}
]})";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns the temporary assets and the current editor; the World comes from the base class and
// outlives each editor opened in it.
class SceneEditorTest : public engine::TestWorld {
public:
    // Types and files must both be in place before the first Open, because building the scene
    // looks up Probe, Gauge and the Shed template.
    SceneEditorTest() {
        RegisterAllTypes();
        probes::RegisterProbeTypes();
        assets_.Write("templates/Shed.json", SHED);
        assets_.Write("scenes/Yard.json", YARD);
    }

    // Replaces the current editor, so a reference returned by an earlier call is dead after the
    // next one. The document is read from disk again, which means unsaved edits are gone.
    SceneEditor& Open(const std::string& path = "scenes/Yard.json") {
        std::string error;
        auto document = SceneDocument::Open(path, error);
        EXPECT_TRUE(document) << error;
        // The editor before lets go of its scene first, as the editor's window does.
        editor_.reset();
        editor_ = std::make_unique<SceneEditor>(GetWorld(), std::move(*document));
        return *editor_;
    }

    GameObject& Find(const std::string& path) {
        GameObject* object = GetWorld().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // Every object the World holds, as the object writer sees it.
    Json WorldDump() {
        // JSON arrays compare in order, so a root that comes back at the wrong place among its
        // siblings makes two dumps differ.
        Json roots = Json::array();
        for (const engine::Transform* root : GetWorld().RootTransforms()) {
            roots.push_back(engine::ObjectWriter::Tree(root->GetGameObject()));
        }
        return roots;
    }

    engine::TempAssets assets_;
    std::unique_ptr<SceneEditor> editor_;
};

// One row of the table below: apply makes the edit and returns false as soon as a step is refused.
struct Edit {
    const char* name;
    std::function<bool(SceneEditorTest&, SceneEditor&)> apply;
};

// Each row runs the same cycle: snapshot, edit, undo everything, compare with the first snapshot,
// redo everything, compare with the second. A new kind of edit needs only a new row.
TEST_F(SceneEditorTest, EveryEditAndItsUndoGiveBackTheSameSceneAndRedoTheEditedOne) {
    // SetField takes a position in Components(), so this finds it by registered type name instead
    // of fixing it in the test. 99 stands for not found, being more than these objects have
    // components.
    auto componentIndex = [](GameObject& o, const char* type) {
        for (size_t i = 0; i < o.Components().size(); ++i) {
            if (engine::Reflection::Instance().TypeOf(*o.Components()[i])->name == type) {
                return i;
            }
        }
        return size_t{99};
    };
    const std::vector<Edit> edits = {
        {"rename", [](auto& t, auto& e) { return e.Rename(t.Find("Pole"), "Mast"); }},
        {"rename a template's instance", [](auto& t, auto& e) { return e.Rename(t.Find("Yard1"), "Barn"); }},
        {"deactivate", [](auto& t, auto& e) { return e.SetActive(t.Find("Ground"), false); }},
        {"activate a template's object",
         [](auto& t, auto& e) { return e.SetActive(t.Find("Yard1/Door"), true); }},
        {"tag and layer of a template's object without an entry",
         [](auto& t, auto& e) {
             // The && stops at the first refusal, so the reason printed by the test belongs to the
             // call that failed.
             return e.SetTag(t.Find("Yard1/Roof"), "Top") && e.SetLayer(t.Find("Yard1/Roof"), 3);
         }},
        {"reorder", [](auto& t, auto& e) { return e.MoveSibling(t.Find("Pole"), -1); }},
        {"reparent to the root", [](auto& t, auto& e) { return e.Reparent(t.Find("Pole/Top"), nullptr); }},
        {"reparent under a template's object",
         [](auto& t, auto& e) { return e.Reparent(t.Find("Pole"), &t.Find("Yard1/Roof")); }},
        {"duplicate", [](auto& t, auto& e) { return e.Duplicate(t.Find("Pole")); }},
        {"delete", [](auto& t, auto& e) { return e.Delete(t.Find("Ground")); }},
        {"move",
         [](auto& t, auto& e) {
             return e.SetPlacement(t.Find("Yard1"), {4, 0, 2}, {0, 90, 0}, {1, 1, 1});
         }},
        {"place a template",
         [](auto&, auto& e) {
             return e.PlaceTemplate("Shed", {5, 0, 5});
         }},
        {"number overridden in the scene",
         [=](auto& t, auto& e) {
             return e.SetField(t.Find("Yard1"), componentIndex(t.Find("Yard1"), "Probe"), "count", 9);
         }},
        {"number of a template's object",
         [=](auto& t, auto& e) {
             return e.SetField(t.Find("Yard1/Door"), componentIndex(t.Find("Yard1/Door"), "Gauge"), "level",
                               0.75);
         }},
        {"enum, record, list, reference and action list",
         [=](auto& t, auto& e) {
             // g serves only to find the index. Every SetField looks Ground up again, so nothing
             // here relies on a reference staying valid across an edit.
             GameObject& g = t.Find("Ground");
             const size_t probe = componentIndex(g, "Probe");
             return e.SetField(t.Find("Ground"), probe, "mode", "Running") &&
                    e.SetField(t.Find("Ground"), probe, "trim", Json{{"colour", "blue"}, {"doors", 4}}) &&
                    e.SetField(t.Find("Ground"), probe, "stops", Json::array({3, 4, 5})) &&
                    e.SetField(t.Find("Ground"), probe, "target", "Yard1/Roof") &&
                    e.SetField(t.Find("Ground"), probe, "onUse",
                               Json::array({{{"target", "Pole"}, {"call", "SetActive"}, {"arg", false}}}));
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // No row saves, so every Open starts from the same YARD text and the rows cannot affect
        // each other.
        SceneEditor& e = Open();
        const Json before = e.Document().Root();
        const Json worldBefore = WorldDump();
        ASSERT_TRUE(edit.apply(*this, e)) << e.Refusal();
        const Json after = e.Document().Root();
        const Json worldAfter = WorldDump();
        // Without this, an edit that returned true but did nothing would pass all the comparisons
        // that follow.
        EXPECT_NE(after, before);
        // A row may leave several steps in the history, as the one with five SetField calls can,
        // so undo runs until nothing is left.
        while (e.History().CanUndo()) {
            ASSERT_TRUE(e.Undo());
        }
        EXPECT_EQ(e.Document().Root(), before);
        EXPECT_EQ(WorldDump(), worldBefore);
        // Undoing everything must also clear the modified mark, not just bring the content back.
        EXPECT_FALSE(e.History().Modified());
        while (e.History().CanRedo()) {
            ASSERT_TRUE(e.Redo());
        }
        // Redo is held to the snapshots taken right after the edit, so it must rebuild the same
        // result in the document and in the World.
        EXPECT_EQ(e.Document().Root(), after);
        EXPECT_EQ(WorldDump(), worldAfter);
    }
}

TEST_F(SceneEditorTest, EditsChangeTheObjectsAndKeepReferencesPointingAtThem) {
    SceneEditor& e = Open();
    ASSERT_TRUE(e.Rename(Find("Pole"), "Mast"));
    auto* ground = Find("Ground").GetComponent<probes::Probe>();
    ASSERT_TRUE(ground->target);
    // Only Pole was renamed, yet Ground's reference to its child Top must follow, from Pole/Top to
    // Mast/Top.
    EXPECT_EQ(ground->target->Path(), "Mast/Top");

    ASSERT_TRUE(e.Reparent(Find("Mast"), &Find("Yard1/Roof")));
    // Reparenting keeps the place in the world. Yard1 stands at (1, 0, 2), so if Mast had kept its
    // local position instead, Top would now be at (1, 3, 2).
    EXPECT_EQ(Find("Yard1/Roof/Mast/Top").GetTransform().Position(), engine::Vec3(0, 3, 0));
    EXPECT_EQ(Find("Ground").GetComponent<probes::Probe>()->target->Path(), "Yard1/Roof/Mast/Top");
    // The selection must be the moved object at its new path, not the parent it went to.
    EXPECT_EQ(e.Selected(), &Find("Yard1/Roof/Mast"));

    ASSERT_TRUE(e.Duplicate(Find("Yard1")));
    // 7 is Yard1's override; a copy made from the bare template would show 5. The next check wants
    // the Mast that was moved under Roof to be copied as well.
    EXPECT_EQ(Find("Yard1 (2)").GetComponent<probes::Probe>()->count, 7);
    EXPECT_NE(GetWorld().FindByPath("Yard1 (2)/Roof/Mast/Top"), nullptr);
}

TEST_F(SceneEditorTest, RefusedEditsSayWhyAndChangeNothing) {
    SceneEditor& e = Open();
    const Json before = e.Document().Root();
    const Json worldBefore = WorldDump();
    // Ground's Probe is its first component, so a plain index is enough here.
    const size_t probe = 0;
    // Door's name is how Yard1's entry finds the template's child, so it cannot be changed from
    // the scene. Activating the same object is allowed, as the undo table shows.
    EXPECT_FALSE(e.Rename(Find("Yard1/Door"), "Gate"));
    EXPECT_NE(e.Refusal().find("template"), std::string::npos) << e.Refusal();
    EXPECT_FALSE(e.Delete(Find("Yard1/Roof")));
    // The slash separates names in object paths, so a name containing one could not be addressed.
    EXPECT_FALSE(e.Rename(Find("Pole"), "A/B"));
    // Top is a child of Pole, so this move would make Pole its own descendant.
    EXPECT_FALSE(e.Reparent(Find("Pole"), &Find("Pole/Top")));
    EXPECT_FALSE(e.SetField(Find("Ground"), probe, "count", "many"));
    EXPECT_NE(e.Refusal().find("Probe.count"), std::string::npos) << e.Refusal();
    EXPECT_FALSE(e.SetField(Find("Ground"), probe, "uses", 3));
    EXPECT_FALSE(e.SetField(Find("Ground"), probe, "mode", "Flying"));
    EXPECT_FALSE(e.SetLayer(Find("Ground"), 40));
    EXPECT_FALSE(e.PlaceTemplate("NoSuchThing", {0, 0, 0}));
    // Ground is the first root, so there is no place before it.
    EXPECT_FALSE(e.MoveSibling(Find("Ground"), -1));
    // One comparison after all the refusals is enough, as any of them that left a trace would show
    // up here. The empty history shows that a refused edit records no undo step either.
    EXPECT_EQ(e.Document().Root(), before);
    EXPECT_EQ(WorldDump(), worldBefore);
    EXPECT_FALSE(e.History().CanUndo());
}

TEST_F(SceneEditorTest, SavedEditsReloadAsEditedAndKeepTemplateOverridesAndFieldOrder) {
    SceneEditor& e = Open();
    ASSERT_TRUE(e.SetPlacement(Find("Yard1"), {4, 0, 2}, {0, 90, 0}, {1, 1, 1}));
    ASSERT_TRUE(e.SetField(Find("Yard1/Roof"), 0, "level", 0.5)) << e.Refusal();
    ASSERT_TRUE(e.SetField(Find("Ground"), 0, "count", 11));
    // Taken before saving and compared at the end with a World built from the saved file.
    const Json edited = WorldDump();
    std::string error;
    ASSERT_TRUE(e.Save(error)) << error;
    EXPECT_FALSE(e.History().Modified());
    // The save goes through a side file with this suffix, which must be gone once it has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(assets_.Root() / "scenes/Yard.json.saving"));

    const std::string text = ReadFile(assets_.Root() / "scenes/Yard.json");
    auto reloaded = SceneDocument::Open("scenes/Yard.json", error);
    ASSERT_TRUE(reloaded) << error;
    // This refers into the reloaded document, so everything read through it must come before the
    // document is moved into the second editor below.
    const Json& objects = reloaded->Root()["objects"];
    // The template stays a reference with its overrides: nothing the template sets is copied in.
    EXPECT_EQ(objects[1]["template"], "Shed");
    // The lower-case label occurs only in the template. The reference "Shed" differs in case, so
    // the search does not hit it.
    EXPECT_EQ(text.find("\"shed\""), std::string::npos) << text;
    EXPECT_EQ(objects[1]["children"][0], (Json{{"name", "Door"}, {"active", false}}));
    // Roof had no entry before the edit. The new one holds just what is needed to find the
    // component, plus the changed level.
    EXPECT_EQ(objects[1]["children"][1],
              (Json{{"name", "Roof"}, {"components", Json::array({{{"type", "Gauge"}, {"level", 0.5}}})}}));
    // A new key goes to its place among the ones there: rotation after position, count after label.
    std::vector<std::string> keys;
    // The expected orders are not alphabetical, so the check depends on Json keeping keys in the
    // order of the file.
    for (const auto& [k, v] : objects[1].items()) {
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "template", "position", "rotation", "components",
                                              "children"}));
    keys.clear();
    for (const auto& [k, v] : objects[0]["components"][0].items()) {
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "label", "count", "target"}));
    EXPECT_EQ(text.find("\"uses\""), std::string::npos);

    // The first editor is still alive in the same World, so an equal dump also shows that building
    // again leaves no doubled objects.
    SceneEditor again(GetWorld(), std::move(*reloaded));
    EXPECT_EQ(WorldDump(), edited);
    EXPECT_EQ(again.BuildErrors(), 0);
}

TEST_F(SceneEditorTest, PlayRunsACopyAndStopReturnsToTheEditedState) {
    SceneEditor& e = Open();
    ASSERT_TRUE(e.SetActive(Find("Ground"), false));
    const Json edited = WorldDump();
    e.Play();
    EXPECT_TRUE(e.Playing());
    // Edits are refused while playing, so the document cannot change under the running copy.
    EXPECT_FALSE(e.SetActive(Find("Pole"), false));
    StepFrames(3);
    // These changes go straight to the objects, as game code would make them, and so never reach
    // the document or the history. Stop has to discard both.
    Find("Pole").SetActive(false);
    Find("Ground").GetComponent<probes::Probe>()->count = 99;
    e.Stop();
    EXPECT_FALSE(e.Playing());
    EXPECT_EQ(WorldDump(), edited);
    // The history from before Play must survive it: this undoes the deactivation of Ground, the
    // only edit made.
    EXPECT_TRUE(e.Undo());
    EXPECT_TRUE(Find("Ground").ActiveSelf());
}

TEST_F(SceneEditorTest, ShippedFilesSaveUnchangedAndAStandMovedInTheDealershipReloadsMoved) {
    // A copy of the shipped data: tests never write to it.
    std::filesystem::copy(SHOWROOM_ASSETS_DIR, assets_.Root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // Laid out by the tools, or by hand one item a line.
    for (const char* file :
         {"scenes/Gameplay", "scenes/Start", "scenes/Demo", "scenes/Bubble", "settings/GameSettings"}) {
        SCOPED_TRACE(file);
        const std::string path = std::string(file) + ".json";
        SceneEditor& e = Open(path);
        std::string error;
        // Saving without an edit must give back the file byte for byte, layout and number format
        // included, or a designer's small change would be buried in unrelated differences.
        ASSERT_TRUE(e.Save(error)) << error;
        EXPECT_EQ(ReadFile(assets_.Root() / path),
                  ReadFile(std::filesystem::path(SHOWROOM_ASSETS_DIR) / path));
    }
    SceneEditor& e = Open("scenes/Gameplay.json");
    // The ad manager keeps itself alive across scene loads; builds and plays never leave a second one.
    auto adManagers = [this] {
        int count = 0;
        for (const engine::Transform* root : GetWorld().RootTransforms()) {
            count += root->GetGameObject().Name() == "AdManager";
        }
        return count;
    };
    // An edit, its undo, a play and a stop come before the count, since each is a chance for a
    // second manager to be left behind.
    ASSERT_TRUE(e.SetActive(Find("Sun"), false));
    ASSERT_TRUE(e.Undo());
    e.Play();
    StepFrames(2);
    e.Stop();
    EXPECT_EQ(adManagers(), 1);
    GameObject* stand = nullptr;
    // Takes the first object that has an address in the document and gives no reason against
    // editing. The test on stand keeps that first match while the walk goes on to the end.
    GetWorld().ForEachObject([&](GameObject& o) {
        if (!stand && o.Name().find("Stand") != std::string::npos && e.Binding().AddressOf(o) &&
            e.WhyNotEditable(o).empty()) {
            stand = &o;
        }
    });
    ASSERT_NE(stand, nullptr);
    // The path and the target position are copied out now, because the object is looked up afresh
    // after the scene has been built again.
    const std::string path = stand->Path();
    const engine::Vec3 moved = stand->GetTransform().LocalPosition() + engine::Vec3(0.5f, 0, 0);
    ASSERT_TRUE(e.SetPlacement(*stand, moved, engine::ToEuler(stand->GetTransform().LocalRotation()),
                               stand->GetTransform().LocalScale()))
        << e.Refusal();
    std::string error;
    ASSERT_TRUE(e.Save(error));
    SceneEditor again(GetWorld(), *SceneDocument::Open("scenes/Gameplay.json", error));
    // Allows for the rounding of floats written as text and read back, while the move itself is
    // 0.5.
    EXPECT_LT(glm::distance(Find(path).GetTransform().LocalPosition(), moved), 1e-4f);
}

} // namespace

namespace {

// The game's settings are read right after each edit and undo, with no save in between, so a
// change must reach GameSettingsData at once.
TEST_F(SceneEditorTest, ACataloguePriceEditedInTheSettingsPlaysAtOnceUndoesAndSaves) {
    std::filesystem::copy(SHOWROOM_ASSETS_DIR, assets_.Root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    RegisterEditorSettingsReaders();
    SceneEditor& settings = Open("settings/GameSettings.json");
    const int32_t shipped = GameSettingsData::Instance().SedanCars.at(0).carPrice;
    // Addresses the same entry as SedanCars.at(0) above; indices in a JSON pointer also start at
    // 0.
    const editor::JsonPointer price("/SedanCars/0/carPrice");
    ASSERT_TRUE(settings.SetValue(price, shipped + 250));
    EXPECT_EQ(GameSettingsData::Instance().SedanCars.at(0).carPrice, shipped + 250);
    ASSERT_TRUE(settings.Undo());
    EXPECT_EQ(GameSettingsData::Instance().SedanCars.at(0).carPrice, shipped);
    // Brings the raised price back, so the save below writes shipped + 250 and not the shipped
    // value.
    ASSERT_TRUE(settings.Redo());
    std::string error;
    ASSERT_TRUE(settings.Save(error)) << error;
    EXPECT_EQ(SceneDocument::Open("settings/GameSettings.json", error)->Root()[price], shipped + 250);
    // Only the price's line differs from the shipped file.
    std::istringstream saved(ReadFile(assets_.Root() / "settings/GameSettings.json"));
    std::istringstream shippedText(
        ReadFile(std::filesystem::path(SHOWROOM_ASSETS_DIR) / "settings/GameSettings.json"));
    std::vector<std::string> changed;
    // Lines are paired by position, which works because replacing one number adds and removes no
    // lines; an inserted line would make those after it differ too.
    for (std::string a, b; std::getline(saved, a) && std::getline(shippedText, b);) {
        if (a != b) {
            changed.push_back(a);
        }
    }
    // The indentation and the trailing comma are part of the expected text, so the line's layout
    // must survive along with its neighbours.
    EXPECT_EQ(changed,
              (std::vector<std::string>{"      \"carPrice\": " + std::to_string(shipped + 250) + ","}));

    // A price the game refuses is named by the reader, with its catalogue and entry.
    engine::LogCapture log;
    // SetValue still succeeds, as the value fits the document. The objection comes from the reader
    // and appears only in the log, so the capture has to start first.
    ASSERT_TRUE(settings.SetValue(price, -5));
    EXPECT_TRUE(log.Contains("SedanCars[0]")) << testing::PrintToString(log.Lines());
    // Unlike a bad value, an address that does not exist in the document is refused outright.
    EXPECT_FALSE(settings.SetValue(editor::JsonPointer("/NoSuchList/3"), 1));
}

} // namespace
