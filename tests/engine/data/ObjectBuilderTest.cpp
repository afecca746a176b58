/*
 * Builds small scenes from JSON text in a test world and checks the objects, components,
 * references and log lines that come out. Templates are defined first, then Build feeds each root
 * entry to an ObjectBuilder, finishes it and returns the error count, and the tests look up the
 * results by path. Creation and activation are followed through the journal that Recorder
 * components append to, which is shared between tests and therefore cleared by the fixture. The
 * later tests cover how instance entries merge into what a template made and how faulty data is
 * reported while the rest still loads.
 */
#include "engine/data/ObjectBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using probes::Gauge;
using probes::Probe;
using probes::Recorder;

// Authored values such as 0.7071068 are rounded, so a quarter turn does not land exactly on an
// axis and vectors are compared with this tolerance.
constexpr float EPS = 1e-4f;

class ObjectBuilderTest : public TestWorld {
public:
    ObjectBuilderTest() {
        probes::RegisterProbeTypes();
        // The journal is static and would still hold the entries of the test before, while the
        // tests compare it whole or look at its first entry.
        Recorder::Journal().clear();
    }

    // Builds a list of root entries as a scene file would; returns the number of data errors.
    int Build(const std::string& objects, const std::string& file = "scenes/Test.json") {
        const Json entries = Json::parse(objects);
        // Declared before the builder and so destroyed after it: all entries are added and
        // finished inside one batch. The error count is read while the batch is still open.
        World::Batch batch(GetWorld());
        ObjectBuilder builder(GetWorld(), file);
        for (const Json& entry : entries) {
            // A null parent makes the entry a root; its children come from the entry itself.
            builder.Add(entry, nullptr);
        }
        // Has to follow the last Add, because a reference in one entry may name an object that a
        // later entry makes.
        builder.Finish();
        return builder.ErrorCount();
    }
    // Has to run before the Build that uses the template: an entry whose template name is not
    // known then counts as an error.
    void Define(const std::string& name, const std::string& entry) {
        GetWorld().System<TemplateLibrary>().Define(name, Json::parse(entry));
    }
    // The path starts at a root, as in "Shop/Door", and finds inactive objects too. The result is
    // null when nothing is there.
    GameObject* At(const std::string& path) { return GetWorld().FindByPath(path); }
    // Null when the object itself is missing, so a test can ask for the Probe without looking up
    // the object first.
    Probe* ProbeAt(const std::string& path) {
        GameObject* o = At(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
    // Keeps the order in which the world lists its roots, so a test can check that entries are
    // built in file order.
    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (const Transform* t : GetWorld().RootTransforms()) {
            names.push_back(t->GetGameObject().Name());
        }
        return names;
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
}

TEST_F(ObjectBuilderTest, BuildsObjectsChildrenAndTransforms) {
    // ASSERT and not EXPECT, since the lines below dereference what At returns and would crash if
    // the scene had not been built.
    ASSERT_EQ(Build(R"([
        {"name": "Shop", "tag": "Building", "layer": 8, "position": [1, 2, 3], "scale": [2, 2, 2],
         "children": [
            {"name": "Door", "rotation": [0, 90, 0]},
            {"name": "Sign", "position": [0, 1, 0], "rotation": [0, 0.7071068, 0, 0.7071068]},
            {"name": "Back", "active": false, "components": [{"type": "Recorder", "label": "back"}]}
         ]},
        {"name": "Yard", "components": [{"type": "Recorder", "label": "yard"}]}
    ])"),
              0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Shop", "Yard"}));
    GameObject& shop = *At("Shop");
    EXPECT_EQ(shop.Tag(), "Building");
    EXPECT_EQ(shop.Layer(), 8);
    ExpectNear(shop.GetTransform().Position(), {1, 2, 3});
    ExpectNear(shop.GetTransform().LocalScale(), {2, 2, 2});
    // Asserted because the child indices 0 and 2 below are only valid with three children.
    ASSERT_EQ(shop.GetTransform().ChildCount(), 3);
    EXPECT_EQ(shop.GetTransform().GetChild(0)->GetGameObject().Name(), "Door");
    EXPECT_EQ(shop.GetTransform().GetChild(2)->GetGameObject().Name(), "Back");

    // Euler angles and a quaternion for the same quarter turn about Y: +Z turns towards +X.
    ExpectNear(At("Shop/Door")->GetTransform().Forward(), VEC_RIGHT);
    ExpectNear(At("Shop/Sign")->GetTransform().Forward(), VEC_RIGHT);
    // The parent's scale applies to the child's offset: Shop stands at (1, 2, 3) with scale 2, so
    // the local (0, 1, 0) becomes (1, 2 + 1 * 2, 3) = (1, 4, 3).
    ExpectNear(At("Shop/Sign")->GetTransform().Position(), {1, 4, 3});

    GameObject& yard = *At("Yard");
    // Yard's entry names neither tag nor layer nor active, so these are the values an object has
    // when the data is silent.
    EXPECT_EQ(yard.Tag(), "Untagged");
    EXPECT_EQ(yard.Layer(), 0);
    EXPECT_TRUE(yard.ActiveInScene());
    EXPECT_FALSE(At("Shop/Back")->ActiveSelf());
    // The whole journal is compared, so one stray call fails the test. Back and its Recorder exist
    // by now, but no callback of that Recorder has run.
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"yard:create", "yard:activate"}))
        << "an object authored inactive is not created";
    // Activation runs its callbacks inside this call: the journal is read straight afterwards,
    // without stepping a frame.
    At("Shop/Back")->SetActive(true);
    EXPECT_EQ(Recorder::Journal().back(), "back:activate");
}

TEST_F(ObjectBuilderTest, FieldsAreSetBeforeCreationAndReferencesMayPointAhead) {
    // A comes first yet names B's child, the Probe on it and, with the path:type form, B's Gauge.
    // None of these exists while A's own entry is being added.
    ASSERT_EQ(Build(R"([
        {"name": "A", "components": [{"type": "Recorder", "label": "a"},
                                     {"type": "Probe", "target": "B/C", "partner": "B/C", "part": "B:Gauge"}]},
        {"name": "B", "components": [{"type": "Gauge"}], "children": [{"name": "C", "components": [{"type": "Probe"}]}]}
    ])"),
              0);
    Probe& a = *ProbeAt("A");
    // The same path "B/C" gives the object for target and its Probe for partner: the type of the
    // field decides what is looked up there.
    EXPECT_EQ(a.target.Get(), At("B/C"));
    EXPECT_EQ(a.partner.Get(), ProbeAt("B/C"));
    EXPECT_EQ(a.part.Get(), At("B")->GetComponent<Gauge>());
    EXPECT_EQ(Recorder::Journal().front(), "a:create") << "the label from data was set before OnCreate";
}

TEST_F(ObjectBuilderTest, TemplateInstancesTakeOverridesMergedByType) {
    // Every part that an instance can override or leave alone is given a value here, so the checks
    // can tell a kept template value from a default.
    Define("Stand", R"({"name": "Stand", "tag": "Base", "position": [0, 0, 9],
        "components": [{"type": "Probe", "label": "stand", "count": 1, "stops": [9]},
                       {"type": "Recorder", "label": "stand"}],
        "children": [{"name": "Arm", "components": [{"type": "Gauge", "label": "arm"}]}]})");
    // Left overrides its name, position and the Probe's count, and adds a Gauge and a child. The
    // second entry overrides nothing and has no name, so it takes the name "Stand" from the
    // template.
    ASSERT_EQ(Build(R"([
        {"name": "Left", "template": "Stand", "position": [1, 0, 0],
         "components": [{"type": "Probe", "count": 5}, {"type": "Gauge", "label": "extra"}],
         "children": [{"name": "Flag"}]},
        {"template": "Stand"}
    ])"),
              0);
    GameObject& left = *At("Left");
    EXPECT_EQ(left.Tag(), "Base");
    // The position replaces the template's [0, 0, 9] as a whole: z is 0 and not 9.
    ExpectNear(left.GetTransform().Position(), {1, 0, 0});
    // The template brings two components, Probe and Recorder. The Probe entry finds its type and
    // is merged, the Gauge entry does not, which makes three. The index 2 used below depends on
    // this count.
    ASSERT_EQ(left.Components().size(), 3u) << "the Probe is merged, the Gauge is added";
    Probe& probe = *left.GetComponent<Probe>();
    EXPECT_EQ(probe.count, 5);
    EXPECT_EQ(probe.label, "stand");
    // A field that the entry leaves out keeps the template's value, here [9], and does not fall
    // back to the default list of a Probe.
    EXPECT_EQ(probe.stops, std::vector<int>{9});
    // Added components follow those of the template, so the Gauge is at index 2 behind Probe and
    // Recorder. The static_cast does not check the type and relies on that order.
    EXPECT_EQ(static_cast<Gauge*>(left.Components()[2].get())->label, "extra");
    // Merging by type stays on the object whose entry it is: the Gauge added to Left leaves the
    // one on Arm alone.
    EXPECT_EQ(At("Left/Arm")->GetComponent<Gauge>()->label, "arm");
    EXPECT_NE(At("Left/Flag"), nullptr);

    // Built after Left from the same template, so it also shows that Left's overrides did not get
    // into the stored template.
    GameObject& plain = *At("Stand");
    ExpectNear(plain.GetTransform().Position(), {0, 0, 9});
    EXPECT_EQ(plain.GetComponent<Probe>()->count, 1);
    EXPECT_EQ(plain.Components().size(), 2u);
}

// Direct children only, in sibling order. Names may repeat, and the tests count on seeing each
// repetition.
std::vector<std::string> ChildNames(GameObject& object) {
    std::vector<std::string> names;
    for (const Transform* t : object.GetTransform().Children()) {
        names.push_back(t->GetGameObject().Name());
    }
    return names;
}

TEST_F(ObjectBuilderTest, ChildEntriesOfAnInstanceMergeByNameIntoWhatTheTemplateMade) {
    // Two children share the name Wheel and differ in label and position, so the checks can tell
    // which of them an entry was merged into.
    Define("Bike", R"({"name": "Bike", "children": [
        {"name": "Wheel", "position": [0, 0, 1], "components": [{"type": "Probe", "label": "front", "count": 1}]},
        {"name": "Seat", "components": [{"type": "Gauge", "label": "leather"}],
         "children": [{"name": "Cushion", "components": [{"type": "Probe", "label": "soft"}]}]},
        {"name": "Wheel", "position": [0, 0, -1], "components": [{"type": "Probe", "label": "rear", "count": 1}]}
    ]})");
    // Entries of one name are matched in order: the first Wheel entry goes to the front wheel, the
    // second to the rear one, and the third finds none left and becomes a new child. Mirror is new
    // as well, although it is listed first.
    ASSERT_EQ(Build(R"([{"name": "Racer", "template": "Bike", "children": [
        {"name": "Mirror"},
        {"name": "Seat", "active": false, "components": [{"type": "Gauge", "label": "vinyl"}],
         "children": [{"name": "Cushion", "components": [{"type": "Probe", "count": 7}]}, {"name": "Strap"}]},
        {"name": "Wheel", "components": [{"type": "Probe", "count": 2}]},
        {"name": "Wheel", "position": [0, 0, -2]},
        {"name": "Wheel", "components": [{"type": "Probe", "label": "spare"}]}
    ]}])"),
              0);
    GameObject& racer = *At("Racer");
    EXPECT_EQ(ChildNames(racer), (std::vector<std::string>{"Wheel", "Seat", "Wheel", "Mirror", "Wheel"}))
        << "what the template made keeps its order; new children follow in the entry's order";
    // Children are taken by index because three of them are named Wheel, and a path could not tell
    // them apart.
    auto child = [&](int i) -> GameObject& { return racer.GetTransform().GetChild(i)->GetGameObject(); };
    Probe& front = *child(0).GetComponent<Probe>();
    EXPECT_EQ(front.label, "front");
    EXPECT_EQ(front.count, 2) << "the first entry of a name overrides the first child of that name";
    // The first Wheel entry sets only the count, so the front wheel stays where the template put
    // it. The second sets only the position, so the rear wheel keeps its label and count.
    ExpectNear(child(0).GetTransform().LocalPosition(), {0, 0, 1});
    ExpectNear(child(2).GetTransform().LocalPosition(), {0, 0, -2});
    EXPECT_EQ(child(2).GetComponent<Probe>()->label, "rear")
        << "the second entry of a name, the second child";
    EXPECT_EQ(child(2).GetComponent<Probe>()->count, 1);
    EXPECT_EQ(child(4).GetComponent<Probe>()->label, "spare") << "a third has nothing to merge into";

    GameObject& seat = child(1);
    // Besides components and children, an entry can override plain properties of the child it is
    // merged into, here active.
    EXPECT_FALSE(seat.ActiveSelf());
    ASSERT_EQ(seat.Components().size(), 1u) << "components of a merged child merge by type";
    EXPECT_EQ(seat.GetComponent<Gauge>()->label, "vinyl");
    EXPECT_EQ(ChildNames(seat), (std::vector<std::string>{"Cushion", "Strap"}));
    // Two levels below the instance the rule is still the same: label comes from the template,
    // count from the entry.
    Probe& cushion = *At("Racer/Seat/Cushion")->GetComponent<Probe>();
    EXPECT_EQ(cushion.label, "soft");
    EXPECT_EQ(cushion.count, 7) << "merging goes on down the tree";
}

TEST_F(ObjectBuilderTest, NestedTemplatesOverrideInLayersAndKeepTheirOwnReferences) {
    // The innermost layer. Fork refers to Tank through '#', so each level that uses Frame has to
    // resolve it to a Tank of its own.
    Define("Frame", R"({"name": "Frame", "children": [
        {"name": "Tank", "components": [{"type": "Gauge", "label": "grey"}]},
        {"name": "Fork", "components": [{"type": "Probe", "target": "#/Tank", "count": 1}]}]})");
    // Sport is itself an instance of Frame: its Tank entry overrides the one from Frame, while
    // Fairing has a template and adds a second, complete Frame as a child.
    Define("Sport", R"({"template": "Frame", "name": "Sport", "children": [
        {"name": "Tank", "components": [{"type": "Gauge", "label": "red"}]},
        {"name": "Fairing", "template": "Frame"}]})");
    // The scene is the outermost layer. It reaches the Fork that comes from Frame and, through
    // Fairing, the Tank of the nested Frame.
    ASSERT_EQ(Build(R"([{"name": "Bike", "template": "Sport", "children": [
        {"name": "Fork", "components": [{"type": "Probe", "count": 4}]},
        {"name": "Fairing", "children": [{"name": "Tank", "components": [{"type": "Gauge", "label": "blue"}]}]}
    ]}])"),
              0);
    // The children from Frame come first, then the one Sport adds. The scene's entries all merge
    // and add none.
    EXPECT_EQ(ChildNames(*At("Bike")), (std::vector<std::string>{"Tank", "Fork", "Fairing"}));
    // Grey from Frame is overridden with red by Sport, and the scene says nothing about this Tank.
    EXPECT_EQ(At("Bike/Tank")->GetComponent<Gauge>()->label, "red");
    // Sport's red is meant for its own Tank only, so this one goes from Frame's grey straight to
    // the scene's blue.
    EXPECT_EQ(At("Bike/Fairing/Tank")->GetComponent<Gauge>()->label, "blue");
    Probe& fork = *At("Bike/Fork")->GetComponent<Probe>();
    EXPECT_EQ(fork.count, 4);
    EXPECT_EQ(fork.target.Get(), At("Bike/Tank")) << "'#' in the template names the instance it is part of";
    // Within Fairing '#' stands for Fairing and not for Bike, though both Forks come from the same
    // entry in Frame.
    EXPECT_EQ(At("Bike/Fairing/Fork")->GetComponent<Probe>()->target.Get(), At("Bike/Fairing/Tank"));
}

TEST_F(ObjectBuilderTest, APathReachesDeepIntoTheTemplateAndNamesWhatIsMissing) {
    Define("Stand", R"({"name": "Stand", "children": [
        {"name": "Top", "children": [{"name": "Label", "components": [{"type": "Gauge"}]}]}]})");
    LogCapture log;
    // Three cases in one list: a path that exists is merged into the object it names, a misspelt
    // one is the single error, and a name with a template of its own adds a child even though a
    // Top is already there.
    EXPECT_EQ(Build(R"([{"name": "Stand", "template": "Stand", "children": [
        {"name": "Top/Label", "position": [0, 2, 0], "components": [{"type": "Gauge", "label": "price"}]},
        {"name": "Top/Lable", "components": [{"type": "Gauge", "label": "typo"}]},
        {"name": "Top", "template": "Stand"}
    ]}])",
                    "scenes/Shop.json"),
              1);
    EXPECT_TRUE(log.Contains("scenes/Shop.json: Stand: the template has no child 'Top/Lable' to override"));
    GameObject& label = *At("Stand/Top/Label");
    EXPECT_EQ(label.GetComponent<Gauge>()->label, "price");
    // The entry's "name" served as a path here, so it must not rename the object to "Top/Label".
    EXPECT_EQ(label.Name(), "Label");
    ExpectNear(label.GetTransform().LocalPosition(), {0, 2, 0});
    EXPECT_EQ(ChildNames(*At("Stand")), (std::vector<std::string>{"Top", "Top"}))
        << "a path adds nothing; an entry with a template of its own always adds";
    // The added Top is an instance of Stand and would have the child Top, so this also shows that
    // the path finds the template's own Top first.
    EXPECT_EQ(ChildNames(*At("Stand/Top")), std::vector<std::string>{"Label"});
}

TEST_F(ObjectBuilderTest, HashReferencesInsideATemplatePointIntoEachInstance) {
    // '#' is used in each form: alone, with a path, with a path and a type, and inside an action
    // list.
    Define("Rig", R"({"name": "Rig",
        "components": [{"type": "Probe", "target": "#/Arm/Hand", "partner": "#", "part": "#/Arm:Gauge",
                        "onUse": [{"target": "#/Arm", "call": "SetActive", "arg": false}]}],
        "children": [{"name": "Arm", "components": [{"type": "Gauge"}], "children": [{"name": "Hand"}]}]})");
    // Two instances are needed: with one alone, a reference bound to the wrong instance would go
    // unnoticed.
    ASSERT_EQ(Build(R"([{"name": "One", "template": "Rig"}, {"name": "Two", "template": "Rig"}])"), 0);
    for (const std::string root : {"One", "Two"}) {
        SCOPED_TRACE(root);
        Probe& p = *ProbeAt(root);
        EXPECT_EQ(p.target.Get(), At(root + "/Arm/Hand"));
        // A bare '#' names the root of the instance, and since the field wants a Probe, the result
        // is the very component that holds the reference.
        EXPECT_EQ(p.partner.Get(), &p);
        EXPECT_EQ(p.part.Get(), At(root + "/Arm")->GetComponent<Gauge>());
    }
    // Runs the onUse action of the second instance only. If its target had been bound to the first
    // instance, One/Arm would be switched off instead.
    ProbeAt("Two")->Use();
    EXPECT_TRUE(At("One/Arm")->ActiveSelf());
    EXPECT_FALSE(At("Two/Arm")->ActiveSelf());
}

TEST_F(ObjectBuilderTest, ATemplateThatContainsItselfStopsWithAnError) {
    Define("Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    LogCapture log;
    // Each Loop holds one further Loop, so the chain is cut at one place and reported once.
    EXPECT_EQ(Build(R"([{"template": "Loop"}])"), 1);
    EXPECT_TRUE(log.Contains("templates nest too deep"));
    // The depth at which building stops is not fixed here, only that the chain ends well before
    // 100 objects.
    int objects = 0;
    GetWorld().ForEachObject([&](GameObject&) { ++objects; });
    EXPECT_LT(objects, 100);
}

// One faulty scene: the JSON text, a part of the log line it must cause, and a check of what was
// built in spite of it. Each scene holds exactly one fault, mostly next to good data that has to
// survive it.
struct BrokenCase {
    const char* name;
    const char* scene;
    const char* logged;
    std::function<void(ObjectBuilderTest&)> check;
};

TEST_F(ObjectBuilderTest, ABrokenDataFileNamesFileObjectAndFieldKeepsTheDefaultAndGoesOn) {
    // The log lines follow one pattern: file, path of the object, then component and field where
    // there is one. An entry that is not an object has no name, so "scene" takes the place of the
    // path. An entry with an unknown template is still built from its own data.
    const BrokenCase cases[] = {
        {"unknown type",
         R"([{"name": "Shop", "components": [{"type": "Hoverboard", "speed": 3}, {"type": "Probe", "count": 5}]}])",
         "scenes/Broken.json: Shop: unknown component type 'Hoverboard'",
         [](ObjectBuilderTest& t) {
             // The unknown component is left out as a whole. Its field "speed" causes no error of
             // its own, since the total stays at one, and the next component loads.
             EXPECT_EQ(t.At("Shop")->Components().size(), 1u);
             EXPECT_EQ(t.ProbeAt("Shop")->count, 5);
         }},
        {"unknown field",
         R"([{"name": "Shop", "components": [{"type": "Probe", "colour": "red", "count": 5}]}])",
         "scenes/Broken.json: Shop: Probe.colour: unknown field",
         [](ObjectBuilderTest& t) { EXPECT_EQ(t.ProbeAt("Shop")->count, 5); }},
        {"wrong value type",
         R"([{"name": "Shop", "components": [{"type": "Probe", "count": "many", "label": "ok"}]}])",
         "scenes/Broken.json: Shop: Probe.count: expected a whole number",
         [](ObjectBuilderTest& t) {
             // 3 is the count of a Probe without data. The label behind the bad field is still
             // read.
             EXPECT_EQ(t.ProbeAt("Shop")->count, 3);
             EXPECT_EQ(t.ProbeAt("Shop")->label, "ok");
         }},
        {"bad enum name", R"([{"name": "Shop", "components": [{"type": "Probe", "mode": "Flying"}]}])",
         "scenes/Broken.json: Shop: Probe.mode: expected a name of Mode",
         [](ObjectBuilderTest& t) { EXPECT_EQ(t.ProbeAt("Shop")->mode, probes::Mode::Idle); }},
        {"missing reference", R"([{"name": "Shop", "components": [{"type": "Probe", "target": "Nowhere"}]}])",
         "scenes/Broken.json: Shop: Probe.target: no object at 'Nowhere'",
         [](ObjectBuilderTest& t) { EXPECT_FALSE(t.ProbeAt("Shop")->target); }},
        {"bad enabled", R"([{"name": "Shop", "components": [{"type": "Probe", "enabled": "yes"}]}])",
         "scenes/Broken.json: Shop: Probe.enabled: expected true or false",
         [](ObjectBuilderTest& t) { EXPECT_TRUE(t.ProbeAt("Shop")->Enabled()); }},
        {"bad layer", R"([{"name": "Shop", "layer": 40, "tag": "T"}, {"name": "Next"}])",
         "scenes/Broken.json: Shop: layer: must be 0 to 31",
         [](ObjectBuilderTest& t) {
             // 40 is outside 0 to 31 and is not clamped to 31: the layer stays 0. The tag of the
             // same entry and the next root still load.
             EXPECT_EQ(t.At("Shop")->Layer(), 0);
             EXPECT_EQ(t.At("Shop")->Tag(), "T");
             EXPECT_NE(t.At("Next"), nullptr);
         }},
        {"layer not a number", R"([{"name": "Shop", "layer": "top"}])",
         "scenes/Broken.json: Shop: layer: expected a whole number",
         [](ObjectBuilderTest& t) { EXPECT_EQ(t.At("Shop")->Layer(), 0); }},
        {"bad layer of a child", R"([{"name": "Shop", "children": [{"name": "Door", "layer": -1}]}])",
         "scenes/Broken.json: Shop/Door: layer: must be 0 to 31",
         [](ObjectBuilderTest& t) { EXPECT_EQ(t.At("Shop/Door")->Layer(), 0); }},
        {"bad position", R"([{"name": "Shop", "position": [1, 2], "scale": [3, 3, 3]}])",
         "scenes/Broken.json: Shop: position: expected a list of 3 numbers",
         [](ObjectBuilderTest& t) {
             // A list that is too short is refused as a whole, so x and y are not taken from [1,
             // 2] either.
             ExpectNear(t.At("Shop")->GetTransform().LocalPosition(), {0, 0, 0});
             ExpectNear(t.At("Shop")->GetTransform().LocalScale(), {3, 3, 3});
         }},
        {"bad rotation", R"([{"name": "Shop", "rotation": "north"}])",
         "scenes/Broken.json: Shop: rotation: expected Euler angles",
         [](ObjectBuilderTest& t) {
             EXPECT_EQ(t.At("Shop")->GetTransform().LocalRotation(), QuatIdentity());
         }},
        {"bad active", R"([{"name": "Shop", "active": "no"}])",
         "scenes/Broken.json: Shop: active: expected true or false",
         [](ObjectBuilderTest& t) { EXPECT_TRUE(t.At("Shop")->ActiveSelf()); }},
        {"component without type", R"([{"name": "Shop", "components": [{"count": 1}, {"type": "Gauge"}]}])",
         "scenes/Broken.json: Shop: a component entry needs a \"type\" name",
         [](ObjectBuilderTest& t) { EXPECT_EQ(t.At("Shop")->Components().size(), 1u); }},
        {"components not a list", R"([{"name": "Shop", "components": {"type": "Probe"}}])",
         "scenes/Broken.json: Shop: \"components\" must be a list",
         [](ObjectBuilderTest& t) { EXPECT_TRUE(t.At("Shop")->Components().empty()); }},
        {"children not a list", R"([{"name": "Shop", "children": {"name": "Door"}}, {"name": "Next"}])",
         "scenes/Broken.json: Shop: \"children\" must be a list",
         [](ObjectBuilderTest& t) { EXPECT_NE(t.At("Next"), nullptr); }},
        {"entry not an object", R"([5, {"name": "Shop"}])",
         "scenes/Broken.json: scene: an object entry must be a JSON object",
         [](ObjectBuilderTest& t) { EXPECT_NE(t.At("Shop"), nullptr); }},
        {"unknown template", R"([{"name": "Shop", "template": "Nope", "components": [{"type": "Gauge"}]}])",
         "scenes/Broken.json: Shop: no template named 'Nope'",
         [](ObjectBuilderTest& t) { EXPECT_EQ(t.At("Shop")->Components().size(), 1u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share this test's world and name their object Shop; without clearing it, At
        // would find the one from an earlier case.
        GetWorld().ClearScene();
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check below.
        LogCapture log;
        // Exactly one: follow-up errors from the same fault would show as a higher count.
        EXPECT_EQ(Build(c.scene, "scenes/Broken.json"), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
        c.check(*this);
    }
}

} // namespace
} // namespace engine
