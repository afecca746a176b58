/*
 * Damages saves in many ways and checks how loading copes. A test makes a save or writes broken
 * text, reloads, then compares the scene, the log and the files on disk. A save that cannot be
 * read as a whole is set aside together with its store, and the scene starts as authored. A save
 * that reads but has single bad fields, entries or components stays in place, and only the bad
 * parts are skipped. The saved values differ from the authored ones, so each check can tell which
 * of the two was applied.
 */
#include "engine/core/Log.h"
#include "engine/data/Picture.h"
#include "engine/data/TemplateRef.h"
#include "engine/save/SaveGame.h"
#include "tests/engine/save/SaveProbes.h"
#include "tests/engine/save/SaveTestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using saveprobes::Keeper;

class BrokenSaveTest : public SaveTestWorld {
public:
    // A good save with a changed price and a stand made at run time, as text.
    std::string GoodSave() {
        // The scene has to be running before its objects can be looked up and changed.
        Start();
        Get<Keeper>("Manager").price = 42;
        // The stand is made at run time, so the save gets an entry of kind "instance", which
        // several cases below go on to damage.
        Get<Keeper>("Manager").target = Templates().Instantiate("Stand");
        EXPECT_TRUE(Saves().Save());
        return ReadSaveText();
    }
    // The scene as its file has it: nothing of any save applied.
    void ExpectAuthored() {
        // The authored price is 10 while the good save holds 42, so even a partly applied save
        // would show here.
        EXPECT_EQ(Get<Keeper>("Manager").price, 10);
        EXPECT_EQ(Get<Keeper>("Manager").target.Get(), nullptr);
        EXPECT_EQ(CountNamed("Stand"), 0);
    }
};

TEST_F(BrokenSaveTest, ASaveThatCannotBeReadIsKeptAsideWithItsStoreAndTheSceneStartsAsAuthored) {
    const std::string good = GoodSave();
    // Parsed once and copied for each edit, so every edited case differs from the good save by its
    // own change only.
    const Json parsed = Json::parse(good);
    auto edited = [&](auto change) {
        Json copy = parsed;
        change(copy);
        return copy.dump();
    };
    // The reason is a fragment that must turn up in the log, which ties each case to its own check
    // in the loader rather than to just any failure.
    struct Case {
        std::string name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases{
        // Cut after the reference table: a loader that applied as it read would already have made the stand.
        {"truncated", good.substr(0, good.find("\"components\"") + 20), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"garbled", "{\"magic\": \"showroom-save\", \x01\x02 ]]", "not valid JSON"},
        {"not an object", "[1, 2, 3]", "file: expected an object"},
        {"wrong magic", edited([](Json& j) { j["magic"] = "another-game"; }), "not a save file of this game"},
        {"newer format", edited([](Json& j) { j["format"] = 99; }), "written by a newer version"},
        {"format zero", edited([](Json& j) { j["format"] = 0; }), "unknown format 0"},
        {"no components", edited([](Json& j) { j.erase("components"); }), "\"components\" is missing"},
        {"bad kind", edited([](Json& j) { j["references"][0]["kind"] = "ghost"; }), "references[0].kind"},
        {"twice the same id", edited([](Json& j) { j["references"].push_back(j["references"][0]); }),
         "is used twice"},
        {"a link to nothing", edited([](Json& j) {
             for (Json& r : j["references"]) {
                 if (r["kind"] == "instance") {
                     r["parent"] = 999;
                 }
             }
         }),
         "entry 999 is not an object"},
        {"a circle of parents", edited([](Json& j) {
             for (Json& r : j["references"]) {
                 // The shortest possible circle: the object is its own parent. A loader that
                 // followed parents without a check would not come to an end.
                 if (r["kind"] == "instance") {
                     r["parent"] = r["id"];
                 }
             }
         }),
         "lead round in a circle"},
        {"a bad placement", edited([](Json& j) {
             for (Json& r : j["references"]) {
                 if (r["kind"] == "instance") {
                     // A quaternion of length zero describes no rotation and cannot be normalised.
                     r["rotation"] = Json::array({0, 0, 0, 0});
                 }
             }
         }),
         "not a rotation"},
        // Everything before it is fine; still nothing may be applied.
        {"a bad last component", edited([](Json& j) { j["components"].back()["index"] = -1; }),
         "index: expected a whole number"},
        {"the same component twice", edited([](Json& j) { j["components"].push_back(j["components"][0]); }),
         "a second entry for the same component"},
        // Left in place, the next save of this scene would write over it.
        {"another scene's", edited([](Json& j) { j["scene"] = "Menu"; }), "it holds scene 'Menu'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case set aside, so that finding exactly one file below proves
        // this case made it.
        for (const auto& aside : AsideFiles()) {
            std::filesystem::remove(aside);
        }
        WriteSaveText(c.text);
        // The cash that paid for what the save holds.
        Store().SetString("Cash", "1234");
        // Must exist before the reload, as the messages it looks for are written while loading.
        LogCapture log;
        Reload();
        ExpectAuthored();
        EXPECT_FALSE(HasSave());
        EXPECT_FALSE(Store().HasKey("Cash")) << "the store goes aside with its save";
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(SaveIn(aside[0]), c.text) << "kept as it was";
        // The file set aside opens as a store that holds both the save and the cash, so the two
        // can be brought back together.
        EXPECT_EQ(PreferenceStore::OpenFile(aside[0])->GetString("Cash"), "1234");
        EXPECT_TRUE(log.Contains("the save of 'Gameplay' cannot be read (")) << "names the save";
        EXPECT_TRUE(log.Contains(c.reason)) << "names the reason";
        EXPECT_TRUE(log.Contains("kept aside as " + aside[0].filename().string()));
        const std::vector<std::string> notices = GetWorld().System<Preferences>().TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(aside[0].filename().string()), std::string::npos) << "tells the player";
    }
}

TEST_F(BrokenSaveTest, ABrokenOlderSaveFileGoesAsideWithTheStore) {
    Store().SetString("Cash", "1234");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the reload reads it.
    std::ofstream(LegacyFile(), std::ios::binary) << "{";
    Reload();
    ExpectAuthored();
    EXPECT_FALSE(std::filesystem::exists(LegacyFile()));
    EXPECT_FALSE(Store().HasKey("Cash"));
    EXPECT_EQ(AsideFiles().size(), 1u);
    bool keptFile = false;
    // Only the start of the new name is fixed, so the folder is searched instead of asking for one
    // path.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
        keptFile |= entry.path().filename().string().starts_with("save.json.broken-");
    }
    EXPECT_TRUE(keptFile);
}

TEST_F(BrokenSaveTest, ASecondBrokenFileIsKeptAsideUnderAnotherName) {
    // Both rounds use the same text and nothing is cleaned up in between, so a fixed name for the
    // file set aside would leave one file, not two.
    for (int i = 0; i < 2; ++i) {
        WriteSaveText("{");
        Reload();
    }
    EXPECT_EQ(AsideFiles().size(), 2u) << "the first one kept aside is not overwritten";
}

TEST_F(BrokenSaveTest, AnEntryWhoseObjectIsMissingIsSkippedAndTheRestLoads) {
    Start();
    Get<Keeper>("Manager").price = 42;
    SecondSpot().GetComponent<Keeper>()->price = 33;
    Get<Keeper>("Manager").pool = {&At("Watch"), &SecondSpot()};
    ASSERT_TRUE(Saves().Save());
    Json save = ReadSave();
    for (Json& r : save["references"]) {
        // Not every entry has a path, so the lookup falls back to a default. The new path leads to
        // no object, while the entry's id stays valid for what refers to it.
        if (r.value("path", "") == "Floor/Spot") {
            r["path"] = "Floor/Nowhere";
        }
    }
    WriteSaveText(save.dump());

    LogCapture log;
    Reload();
    EXPECT_EQ(Get<Keeper>("Manager").price, 42);
    ASSERT_EQ(Get<Keeper>("Manager").pool.size(), 1u) << "a missing member is dropped alone";
    EXPECT_EQ(Get<Keeper>("Manager").pool[0].Get(), &At("Watch"));
    // The spot's component entry has lost its object, so it is skipped and the price stays at the
    // authored 20 instead of 33.
    EXPECT_EQ(SecondSpot().GetComponent<Keeper>()->price, 20);
    EXPECT_TRUE(log.Contains("'Floor/Nowhere'") && log.Contains("is not in the scene"));
    EXPECT_TRUE(HasSave()) << "a save that reads is not kept aside";
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(BrokenSaveTest, ABadFieldKeepsItsAuthoredValueAndTheOtherFieldsLoad) {
    Start();
    Keeper& manager = Get<Keeper>("Manager");
    manager.price = 42;
    manager.sold = true;
    manager.target = &At("Watch");
    manager.icon = Picture{"bike_red"};
    manager.spawn = TemplateRef{"Bike"};
    ASSERT_TRUE(Saves().Save());
    Json save = ReadSave();
    // The first component entry is the manager's Keeper, as the log messages checked below
    // confirm.
    Json& fields = save["components"][0]["fields"];
    // A text where a whole number belongs, then a reference to an id that no entry has. Each must
    // fail alone.
    fields["price"] = "lots";
    fields["target"] = "@999";
    // Each names an entry of the other kind.
    std::swap(fields["icon"], fields["spawn"]);
    fields["note"] = "a designer field";
    fields["unheard"] = 1;
    WriteSaveText(save.dump());

    LogCapture log;
    Reload();
    const Keeper& restored = Get<Keeper>("Manager");
    EXPECT_EQ(restored.price, 10);
    // Comes from the same component as the bad fields, so it shows that one bad field does not
    // stop the others.
    EXPECT_TRUE(restored.sold);
    EXPECT_EQ(restored.target.Get(), nullptr);
    EXPECT_EQ(restored.note, "manager") << "a save never sets a field that is not saved";
    EXPECT_TRUE(restored.icon.IsNone());
    EXPECT_TRUE(restored.spawn.IsNone());
    EXPECT_TRUE(log.Contains("names no picture; it keeps its value"));
    EXPECT_TRUE(log.Contains("names no template; it keeps its value"));
    EXPECT_TRUE(log.Contains("Manager Keeper #0: price: expected a whole number; it keeps its value"));
    EXPECT_TRUE(log.Contains("Manager Keeper #0: target: no object at '@999'"));
    EXPECT_TRUE(log.Contains("note is not a saved field"));
    EXPECT_TRUE(log.Contains("unheard is not a saved field"));
}

TEST_F(BrokenSaveTest, AComponentThatIsGoneIsSkipped) {
    Start();
    ASSERT_TRUE(Saves().Save());
    Json save = ReadSave();
    // Two entries of Floor/Spot break in different ways: one has an index beyond the object's
    // components, the other a type that does not exist.
    save["components"][1]["index"] = 5;
    save["components"][2]["type"] = "NoSuchType";
    WriteSaveText(save.dump());
    LogCapture log;
    Reload();
    EXPECT_TRUE(log.Contains("Floor/Spot Probe #5: no such component on the object; skipped"));
    EXPECT_TRUE(log.Contains("Floor/Spot NoSuchType #1: no such component on the object; skipped"));
}

TEST_F(BrokenSaveTest, AnInstanceWhoseTemplateIsGoneIsNotMadeAndWhatNeedsItIsSkipped) {
    Start();
    GameObject* bike = Templates().Instantiate("Bike");
    bike->GetComponent<Keeper>()->price = 901;
    Get<Keeper>("Manager").price = 42;
    ASSERT_TRUE(Saves().Save());
    Json save = ReadSave();
    for (Json& r : save["references"]) {
        // The damage is passed on: the bike's entry is made from this template, and the bike's own
        // component needs the bike. The manager depends on neither and still loads.
        if (r["kind"] == "template") {
            r["name"] = "Retired";
        }
    }
    WriteSaveText(save.dump());
    LogCapture log;
    Reload();
    EXPECT_EQ(CountNamed("Bike"), 0);
    EXPECT_EQ(Get<Keeper>("Manager").price, 42);
    EXPECT_TRUE(log.Contains("made from 'Retired') is not made again: there is no such template"));
}

TEST_F(BrokenSaveTest, ASaveThatReferencesADestroyedObjectDropsIt) {
    Start();
    GameObject* bike = Templates().Instantiate("Bike");
    Keeper& manager = Get<Keeper>("Manager");
    manager.target = bike;
    manager.pool = {bike, &At("Watch")};
    ASSERT_TRUE(Saves().Save());
    // Taken while the bike is alive. After the clean-up the table must be exactly one entry
    // shorter, so nothing else may be dropped with it.
    const size_t before = Saves().Table().Count();

    GetWorld().Destroy(*bike);
    StepFrames(1);
    Saves().DropStaleEntries();
    EXPECT_EQ(Saves().Table().Count(), before - 1);
    ASSERT_TRUE(Saves().Save());
    const Json save = ReadSave();
    for (const Json& r : save["references"]) {
        EXPECT_NE(r["kind"], "instance") << "a destroyed object is not written";
    }
    EXPECT_EQ(save["components"][0]["fields"]["target"], nullptr);

    Reload();
    EXPECT_EQ(CountNamed("Bike"), 0);
    EXPECT_EQ(Get<Keeper>("Manager").target.Get(), nullptr);
    // Unlike a member whose path no longer leads anywhere, one that was already destroyed when
    // saving is kept as an empty slot, so the watch stays at index 1.
    ASSERT_EQ(Get<Keeper>("Manager").pool.size(), 2u);
    EXPECT_EQ(Get<Keeper>("Manager").pool[0].Get(), nullptr);
    EXPECT_EQ(Get<Keeper>("Manager").pool[1].Get(), &At("Watch"));
}

} // namespace
} // namespace engine
