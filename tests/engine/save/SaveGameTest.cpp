/*
 * Runs saves and loads against a small scene: start it, change components or make objects from
 * templates, save, load the scene again and compare. A load makes new objects, so pointers and
 * references taken before it must not be used afterwards; the tests look everything up again.
 * Reload loads without running a frame, while Start loads and then steps one. Some tests also read
 * or rewrite the saved JSON between save and load, which fixes its layout and not just its effect.
 */
#include "engine/save/SaveGame.h"

#include "engine/core/Log.h"
#include "engine/save/ReferenceTable.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/TemplateOrigin.h"
#include "tests/engine/save/SaveProbes.h"
#include "tests/engine/save/SaveTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using probes::Gauge;
using probes::Probe;
using saveprobes::Keeper;
using saveprobes::Watcher;

// Slack for positions and scales. The angle check allows 1e-3 instead, because the angle is turned
// into a quaternion and back.
constexpr float EPS = 1e-5f;

using SaveGameTest = SaveTestWorld;

// Gives the member names in iteration order, so comparing two lists checks order as well as
// presence. The expected lists are not alphabetical and hold only while Json keeps the order of
// insertion.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// The changed values all differ from the authored ones, so each check tells a restored field from
// a fresh one: price is 10 in the scene and 42 in the save, while note must fall back to
// "manager".
TEST_F(SaveGameTest, SavedFieldsComeBackAndUnsavedFieldsKeepTheirAuthoredValues) {
    Start();
    Keeper& manager = Get<Keeper>("Manager");
    manager.price = 42;
    manager.sold = true;
    manager.trim.doors = 7;
    manager.trim.size.width = 0.25f;
    manager.note = "changed at run time";
    manager.frames = 9;
    Get<Probe>("Floor/Spot", 0).total = 11;
    Get<Probe>("Floor/Spot", 1).total = 22;
    Get<Probe>("Floor/Spot", 1).count = 99;
    SecondSpot().GetComponent<Keeper>()->price = 33;
    ASSERT_TRUE(Saves().Save());

    Reload();
    // The earlier manager reference belongs to the scene that was just replaced, so the component
    // is fetched anew.
    const Keeper& restored = Get<Keeper>("Manager");
    EXPECT_EQ(restored.price, 42);
    EXPECT_TRUE(restored.sold);
    EXPECT_EQ(restored.trim.doors, 7);
    EXPECT_FLOAT_EQ(restored.trim.size.width, 0.25f);
    EXPECT_EQ(restored.note, "manager") << "designer fields are not saved";
    EXPECT_EQ(restored.frames, 0) << "run-time fields are not saved";
    EXPECT_EQ(Get<Probe>("Floor/Spot", 0).total, 11);
    EXPECT_EQ(Get<Probe>("Floor/Spot", 1).total, 22) << "same-type components keep apart by index";
    // The scene text gives no count, so 3 is what a newly made Probe holds; the 99 set before the
    // save must be gone.
    EXPECT_EQ(Get<Probe>("Floor/Spot", 1).count, 3);
    EXPECT_EQ(SecondSpot().GetComponent<Keeper>()->price, 33) << "same-named siblings keep apart";
}

TEST_F(SaveGameTest, TheFileHoldsEveryMarkedComponentWithExactlyItsSavedFieldsInOrder) {
    Start();
    ASSERT_TRUE(Saves().Save());
    const Json save = ReadSave();
    // The order of the top-level members is part of the check, not only their names.
    EXPECT_EQ(Keys(save), (std::vector<std::string>{"magic", "format", "scene", "references", "components"}));
    EXPECT_EQ(save["magic"], SAVE_MAGIC);
    EXPECT_EQ(save["format"], SAVE_FORMAT_CURRENT);
    EXPECT_EQ(save["scene"], "Gameplay");

    struct Expected {
        std::string path;
        int occurrence;
        std::string type;
        int index;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> keeperFields{"price", "sold",  "target", "partner", "part",
                                                "icon",  "spawn", "pool",   "trim"};
    // Scene order; Gauge has no saved fields, so it is not marked for saving.
    const std::vector<Expected> expected{{"Manager", 0, "Keeper", 0, keeperFields},
                                         {"Floor/Spot", 0, "Probe", 0, {"total"}},
                                         {"Floor/Spot", 0, "Probe", 1, {"total"}},
                                         {"Floor/Spot", 1, "Keeper", 0, keeperFields},
                                         {"Watch", 0, "Watcher", 0, {"value"}}};
    const Json& components = save["components"];
    ASSERT_EQ(components.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& c = components[i];
        EXPECT_EQ(Keys(c), (std::vector<std::string>{"object", "type", "index", "fields"}));
        // A component names its object by id alone; the path and occurrence stand in the reference
        // entry with that id.
        const Json* object = Entry(save, c["object"].get<int>());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ((*object)["kind"], "object");
        EXPECT_EQ((*object)["path"], expected[i].path);
        // A missing occurrence counts as 0, the first object on that path. The second Spot shares
        // the path "Floor/Spot" and is told apart by 1.
        EXPECT_EQ(object->value("occurrence", 0), expected[i].occurrence);
        EXPECT_EQ(c["type"], expected[i].type);
        EXPECT_EQ(c["index"], expected[i].index);
        EXPECT_EQ(Keys(c["fields"]), expected[i].fields);
    }
    EXPECT_EQ(Keys(components[0]["fields"]["trim"]), (std::vector<std::string>{"colour", "doors", "size"}));
}

TEST_F(SaveGameTest, ComponentsAddedAtRunTimeAreWrittenInSceneOrder) {
    Start();
    GameObject& last = CreateObject("Last");
    GameObject& early = CreateObject("Early", &At("Floor"));
    // Added in the opposite order of the scene, two on one object.
    last.AddComponent<Probe>()->total = 3;
    early.AddComponent<Probe>()->total = 2;
    early.AddComponent<Gauge>();
    early.AddComponent<Probe>()->total = 1;
    ASSERT_TRUE(Saves().Save());
    const Json save = ReadSave();
    std::vector<std::string> written;
    for (const Json& c : save["components"]) {
        written.push_back((*Entry(save, c["object"].get<int>()))["path"].get<std::string>() + " " +
                          c["type"].get<std::string>() + " " + std::to_string(c["index"].get<int>()));
    }
    // Early comes after both Spots because it is the last child of Floor, and Last follows Watch
    // as the last root. The index counts components of one type on one object: the Gauge between
    // Early's two Probes takes no number, so they are 0 and 1.
    EXPECT_EQ(written,
              (std::vector<std::string>{"Manager Keeper 0", "Floor/Spot Probe 0", "Floor/Spot Probe 1",
                                        "Floor/Spot Keeper 0", "Floor/Early Probe 0", "Floor/Early Probe 1",
                                        "Watch Watcher 0", "Last Probe 0"}));
}

TEST_F(SaveGameTest, ReferencesToSceneObjectsComponentsPicturesAndTemplatesComeBack) {
    Start();
    Keeper& manager = Get<Keeper>("Manager");
    manager.target = &SecondSpot();
    manager.partner = SecondSpot().GetComponent<Keeper>();
    // The scene lists this Gauge third on the first Spot, after two Probes, hence index 2. The
    // field is a reference to the base Component, so its declared type alone cannot say which
    // component is meant.
    manager.part = &Get<Gauge>("Floor/Spot", 2);
    manager.icon = Picture{"bike_red"};
    manager.spawn = TemplateRef{"Bike"};
    // The null sits in the middle on purpose: it must keep its place, or the entry after it would
    // move from slot 2 to slot 1.
    manager.pool = {&At("Watch"), nullptr, &At("Manager")};
    ASSERT_TRUE(Saves().Save());

    const Json save = ReadSave();
    // Manager is the first object in the scene and Keeper its only component, so entry 0 is the
    // one changed above.
    const Json& fields = save["components"][0]["fields"];
    const Json* target = EntryOf(save, fields["target"]);
    ASSERT_NE(target, nullptr) << "field values name table entries, not paths: " << fields["target"];
    EXPECT_EQ((*target)["path"], "Floor/Spot");
    EXPECT_EQ((*target)["occurrence"], 1);
    const Json* icon = EntryOf(save, fields["icon"]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ((*icon)["kind"], "picture");
    EXPECT_EQ((*icon)["name"], "bike_red");
    const Json* spawn = EntryOf(save, fields["spawn"]);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ((*spawn)["kind"], "template");
    EXPECT_EQ((*spawn)["name"], "Bike");
    EXPECT_EQ(fields["pool"][1], nullptr);

    Reload();
    const Keeper& restored = Get<Keeper>("Manager");
    // Both sides are looked up in the new scene, so equal addresses mean that the reference was
    // resolved to the remade object and not left pointing at the old one.
    EXPECT_EQ(restored.target.Get(), &SecondSpot());
    EXPECT_EQ(restored.partner.Get(), SecondSpot().GetComponent<Keeper>());
    EXPECT_EQ(restored.part.Get(), &Get<Gauge>("Floor/Spot", 2)) << "a component named by object and type";
    EXPECT_EQ(restored.icon.name, "bike_red");
    EXPECT_EQ(restored.spawn.name, "Bike");
    ASSERT_EQ(restored.pool.size(), 3u);
    EXPECT_EQ(restored.pool[0].Get(), &At("Watch"));
    EXPECT_EQ(restored.pool[1].Get(), nullptr);
    EXPECT_EQ(restored.pool[2].Get(), &At("Manager")) << "a component may refer to its own object";
}

// Covers instances that the scene file knows nothing of, including references between them in both
// directions of the hierarchy. The bike hangs under the sign of stand A and also refers to that
// stand, so its parent has to exist before it can be placed, and its target before its fields can
// be filled.
TEST_F(SaveGameTest, ObjectsMadeFromTemplatesAreMadeAgainWithTheirSavedFields) {
    Start();
    GameObject* standA = Templates().Instantiate("Stand", Vec3{4.0f, 0.0f, 2.0f},
                                                 FromEuler({0.0f, 90.0f, 0.0f}), &At("Floor").GetTransform());
    ASSERT_NE(standA, nullptr);
    standA->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    standA->GetComponent<Keeper>()->price = 600;
    GameObject* standB = Templates().Instantiate("Stand");
    standB->SetName("Stand B");
    standB->SetActive(false);
    standB->GetComponent<Keeper>()->price = 700;
    // Parented to a part of another instance.
    GameObject* bike = Templates().Instantiate("Bike", &At("Floor/Stand/Sign").GetTransform());
    bike->GetComponent<Keeper>()->price = 901;
    bike->GetComponent<Keeper>()->target = standA;
    Keeper& manager = Get<Keeper>("Manager");
    manager.pool = {standA, standB, bike};
    // The sign is a child inside an instance, not its root, so the save has to name a part within
    // a remade object.
    manager.target = &At("Floor/Stand/Sign");
    manager.part = &Get<Gauge>("Floor/Stand/Sign");
    ASSERT_TRUE(Saves().Save());

    Reload();
    // The second stand was renamed "Stand B" before the save, so one object called Stand is
    // expected although two were made from that template.
    EXPECT_EQ(CountNamed("Stand"), 1);
    EXPECT_EQ(CountNamed("Bike"), 1);
    GameObject& a = At("Floor/Stand");
    // Stand B was saved inactive; the lookup by path must find it all the same.
    GameObject& b = At("Stand B");
    GameObject& madeBike = At("Floor/Stand/Sign/Bike");
    // The remade objects need their origin again, because the second save below has to know which
    // template each came from.
    EXPECT_EQ(a.GetComponent<TemplateOrigin>()->templateName, "Stand");
    EXPECT_EQ(madeBike.GetComponent<TemplateOrigin>()->templateName, "Bike");
    const Vec3 position = a.GetTransform().LocalPosition();
    EXPECT_NEAR(position.x, 4.0f, EPS);
    EXPECT_NEAR(position.z, 2.0f, EPS);
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(a.GetTransform().LocalScale().y, 2.0f, EPS);
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_EQ(a.GetComponent<Keeper>()->price, 600);
    EXPECT_EQ(a.GetComponent<Keeper>()->note, "stand") << "unsaved fields as the template has them";
    EXPECT_EQ(b.GetComponent<Keeper>()->price, 700);
    EXPECT_EQ(madeBike.GetComponent<Keeper>()->price, 901);
    EXPECT_EQ(madeBike.GetComponent<Keeper>()->target.Get(), &a);
    const Keeper& restored = Get<Keeper>("Manager");
    ASSERT_EQ(restored.pool.size(), 3u);
    EXPECT_EQ(restored.pool[0].Get(), &a);
    EXPECT_EQ(restored.pool[1].Get(), &b);
    EXPECT_EQ(restored.pool[2].Get(), &madeBike);
    EXPECT_EQ(restored.target.Get(), &At("Floor/Stand/Sign"));
    EXPECT_EQ(restored.part.Get(), &Get<Gauge>("Floor/Stand/Sign"));

    // A second round keeps everything once: nothing doubles.
    ASSERT_TRUE(Saves().Save());
    // An instance lost in the second round would give a count of 0, and one both kept and made
    // again a count of 2.
    Reload();
    EXPECT_EQ(CountNamed("Stand"), 1);
    EXPECT_EQ(CountNamed("Stand B"), 1);
    EXPECT_EQ(CountNamed("Bike"), 1);
}

TEST_F(SaveGameTest, RemadeInstancesKeepTheirOrderAmongSiblings) {
    Start();
    Transform& floor = At("Floor").GetTransform();
    GameObject* first = Templates().Instantiate("Bike", &floor);
    first->SetName("First");
    GameObject* second = Templates().Instantiate("Bike", &floor);
    second->SetName("Second");
    // Reached in the other order.
    Get<Keeper>("Manager").pool = {second, first};
    ASSERT_TRUE(Saves().Save());

    Reload();
    std::vector<std::string> names;
    for (const Transform* child : At("Floor").GetTransform().Children()) {
        names.push_back(child->GetGameObject().Name());
    }
    // The two authored Spots come first, then the instances in sibling order. If the order in
    // which the pool reaches them decided, Second would stand before First.
    EXPECT_EQ(names, (std::vector<std::string>{"Spot", "Spot", "First", "Second"}));
}

// No saved field refers to the copy, so it must be written for being an instance and not for being
// referenced. The price of 555 was set before cloning and differs from the template's 500, so it
// can only come from the save.
TEST_F(SaveGameTest, ACopyOfAnInstanceIsMadeAgainFromTheSameTemplate) {
    Start();
    GameObject* stand = Templates().Instantiate("Stand");
    stand->GetComponent<Keeper>()->price = 555;
    GameObject* copy = Templates().Clone(*stand);
    copy->SetName("Copy");
    ASSERT_NE(copy->GetComponent<TemplateOrigin>(), nullptr);
    EXPECT_EQ(copy->GetComponent<TemplateOrigin>()->templateName, "Stand");
    ASSERT_TRUE(Saves().Save());

    Reload();
    EXPECT_EQ(At("Copy").GetComponent<Keeper>()->price, 555);
}

TEST_F(SaveGameTest, TheLoadRunsAfterCreationAndBeforeTheFirstFrame) {
    Start();
    Get<Watcher>("Watch").value = 7;
    ASSERT_TRUE(Saves().Save());

    // Start is used here, not Reload, because the second check needs the first frame to have run.
    Start();
    const Watcher& watcher = Get<Watcher>("Watch");
    EXPECT_EQ(watcher.seenAtCreate, 1) << "created with its authored value";
    EXPECT_EQ(watcher.seenAtFirstFrame, 7) << "restored before its first frame";
}

// Only Gameplay is registered for saving by the fixture. The text is compared as a whole, so even
// a rewrite with other contents under the same scene name would show.
TEST_F(SaveGameTest, OnlyScenesAskedForSaveAndLoad) {
    Start();
    Get<Keeper>("Manager").price = 42;
    ASSERT_TRUE(Saves().Save());
    const std::string saved = ReadSaveText();

    Start("Menu");
    LogCapture log;
    EXPECT_FALSE(Saves().Save());
    EXPECT_TRUE(log.Contains("scene 'Menu' is not one that is saved"));
    EXPECT_EQ(ReadSaveText(), saved) << "the menu must not overwrite the dealership's save";

    // Going back to the saved scene loads 42 over the authored 10, which shows that the visit to
    // the menu left the save usable.
    Start();
    EXPECT_EQ(Get<Keeper>("Manager").price, 42);
}

TEST_F(SaveGameTest, WithoutASaveTheSceneStartsAsAuthored) {
    // The capture begins before Start, since the lines of interest are logged during the load.
    LogCapture log;
    Start();
    EXPECT_EQ(Get<Keeper>("Manager").price, 10);
    EXPECT_TRUE(log.Contains("no save to load"));
    // A first start without a save is a normal case, so it may be logged but not as an error.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    }
}

TEST_F(SaveGameTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    Start();
    // The byte 0xFF never occurs in UTF-8. The literal is split because a hex escape takes every
    // hex digit that follows, and the "d" would become part of it.
    Get<Keeper>("Manager").trim.colour = "re\xff"
                                         "d";
    ASSERT_TRUE(Saves().Save());
    Reload();
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the letters around the bad
    // byte stay.
    EXPECT_EQ(Get<Keeper>("Manager").trim.colour, "re\xEF\xBF\xBD"
                                                  "d");
}

// Every id in a save moved by an offset: structural ids and "@<id>" field values alike.
void MoveIds(Json& j, int offset, bool structural = false) {
    // The flag tells whether the key that led here holds an id. It is false at the root and for
    // array items, so plain numbers such as a price or an occurrence keep their values.
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            const bool isId =
                key == "id" || key == "template" || key == "parent" || key == "within" || key == "object";
            MoveIds(value, offset, isId);
        }
    } else if (j.is_array()) {
        for (Json& item : j) {
            MoveIds(item, offset);
        }
    } else if (structural && j.is_number_integer()) {
        // With an offset of 100, an "id" of 3 becomes 103.
        j = j.get<int>() + offset;
    } else if (j.is_string() && ReferenceTable::ParseText(j.get<std::string>())) {
        // A field value "@3" becomes "@103"; text that does not parse as a reference is left
        // alone.
        j = ReferenceTable::Text(*ReferenceTable::ParseText(j.get<std::string>()) + offset);
    }
}

TEST_F(SaveGameTest, IdsStayTheSameFromALoadToTheNextSave) {
    Start();
    Get<Keeper>("Manager").pool = {&At("Watch"), Templates().Instantiate("Bike")};
    Get<Keeper>("Manager").icon = Picture{"bike_red"};
    ASSERT_TRUE(Saves().Save());
    Json save = ReadSave();
    // Without the shift, a save that numbered everything afresh could match by luck. After it,
    // equality holds only if the load took over the ids it read.
    MoveIds(save, 100);
    WriteSaveText(save.dump());

    Reload();
    ASSERT_EQ(Get<Keeper>("Manager").pool.size(), 2u);
    EXPECT_EQ(Get<Keeper>("Manager").pool[0].Get(), &At("Watch"));
    ASSERT_TRUE(Saves().Save());
    const Json again = ReadSave();
    EXPECT_EQ(again["references"], save["references"]);
    EXPECT_EQ(again["components"], save["components"]);
}

// The Watcher notes its name, position and value when it is created, so the order of remaking,
// naming, placing and filling in fields can be read from it afterwards.
TEST_F(SaveGameTest, RemadeInstancesWakeUpNamedAndPlacedAndInactiveOnesStayAsleep) {
    Start();
    GameObject* lit = Templates().Instantiate("Lamp", Vec3{3.0f, 0.0f, 1.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f});
    lit->SetName("Lamp A");
    lit->GetComponent<Watcher>()->value = 8;
    GameObject* dark = Templates().Instantiate("Lamp");
    dark->SetName("Lamp B");
    dark->SetActive(false);
    ASSERT_TRUE(Saves().Save());

    Reload();
    const Watcher& a = Get<Watcher>("Lamp A");
    EXPECT_EQ(a.nameAtCreate, "Lamp A");
    EXPECT_NEAR(a.positionAtCreate.x, 3.0f, EPS);
    // The template gives 5 and the save 8, so seeing 5 at creation and 8 now shows that the saved
    // value came in between.
    EXPECT_EQ(a.seenAtCreate, 5) << "saved fields are set after creation, as in the scene";
    EXPECT_EQ(a.value, 8);
    // The field starts at -1 and creation would overwrite it with 5.
    EXPECT_EQ(Get<Watcher>("Lamp B").seenAtCreate, -1) << "an inactive instance is not created";
}

} // namespace
} // namespace engine
