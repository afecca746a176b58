/*
 * Checks how objects are made from JSON templates and by cloning live objects, mostly by writing
 * the results back to JSON and comparing. The first Instantiate of a template builds it from its
 * file and later ones start from what that build read, so the order of calls decides which path a
 * test covers. Clone works from an object's present state instead. References inside a tree must
 * point into the new copy, while those leading out of it keep their target. Bad names, broken
 * files and faulty fields are followed through the log and the number of objects left in the
 * world.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/core/Log.h"
#include "engine/data/ObjectWriter.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using probes::Gauge;
using probes::Mode;
using probes::Probe;

// Slack for world positions that pass through a rotated parent and back.
constexpr float EPS = 1e-4f;

// In references "#" is the root of the instance, "#/Seat" a child below it and "#/Seat:Probe" a
// component on that child. Seat carries a Gauge ahead of its Probe, so a part reference that
// merely took the first component would be wrong. The entry in "trims" gives only its doors and
// leaves the other fields to their defaults.
constexpr const char* FULL_TEMPLATE = R"({"name": "Full", "tag": "Stock", "layer": 5, "scale": [1, 2, 1],
    "components": [
        {"type": "Probe", "label": "full", "level": 0.75, "count": 8, "mode": "Running",
         "trim": {"colour": "blue", "doors": 4, "size": {"length": 2, "width": 1}},
         "stops": [3, 4], "trims": [{"doors": 1}], "target": "#/Seat", "partner": "#", "part": "#/Seat:Probe",
         "icon": "bike", "spawn": "Crate", "onUse": [{"target": "#/Seat", "call": "Fill", "arg": 0.5}],
         "uses": 2, "total": 99},
        {"type": "Gauge", "enabled": false, "label": "spare"}],
    "children": [{"name": "Seat", "active": false,
                  "components": [{"type": "Gauge", "label": "seat"}, {"type": "Probe", "label": "seat"}]}]})";

class TemplateLibraryTest : public TestWorld {
public:
    TemplateLibraryTest() {
        probes::RegisterProbeTypes();
        assets_.Write("templates/Full.json", FULL_TEMPLATE);
        assets_.Write("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Gauge"}]})");
    }

    TemplateLibrary& Templates() { return GetWorld().System<TemplateLibrary>(); }
    // Fields as a copy sees them: references inside the tree relative to its root.
    static Json FieldsWithin(const Component& c, const GameObject& root) {
        WriteContext ctx;
        // With the root set, the seat of either tree is written as "#/Seat". Full paths such as
        // Bike/Seat and Yard/Bike/Seat would make equal copies look different.
        ctx.SetInstanceRoot(&root);
        return ObjectWriter::Fields(c, ctx);
    }
    // A test's world starts empty, so a count of zero after a failed call shows that no half-built
    // object was left behind.
    int ObjectCount() {
        int n = 0;
        GetWorld().ForEachObject([&](GameObject&) { ++n; });
        return n;
    }

protected:
    TempAssets assets_;
};

// Dereferences what Find returns, so the path must exist below the given object.
GameObject& Child(GameObject& o, const std::string& path) {
    return o.GetTransform().Find(path)->GetGameObject();
}

TEST_F(TemplateLibraryTest, InstantiateGivesACopyOfEveryComponentAndField) {
    GameObject* a = Templates().Instantiate("Full");
    // The second call takes the path for later copies, so comparing a with b also compares the two
    // ways of building.
    GameObject* b = Templates().Instantiate("Full");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->Name(), "Full");
    EXPECT_EQ(a->Tag(), "Stock");
    EXPECT_EQ(a->Layer(), 5);
    EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(1, 2, 1));
    ASSERT_EQ(a->Components().size(), 2u);
    EXPECT_FALSE(a->Components()[1]->Enabled());
    EXPECT_FALSE(Child(*a, "Seat").ActiveSelf());

    Probe& probe = *a->GetComponent<Probe>();
    // The trim listed with only "doors": 1 comes back with colour red and size 1 by 0.5, the
    // defaults for what the file leaves out.
    EXPECT_EQ(FieldsWithin(probe, *a),
              Json::parse(R"({"label": "full", "level": 0.75, "count": 8, "mode": "Running",
        "trim": {"colour": "blue", "doors": 4, "size": {"length": 2, "width": 1}},
        "stops": [3, 4], "trims": [{"colour": "red", "doors": 1, "size": {"length": 1, "width": 0.5}}],
        "target": "#/Seat", "partner": "#", "part": "#/Seat:Probe", "icon": "bike", "spawn": "Crate",
        "onUse": [{"target": "#/Seat", "call": "Fill", "arg": 0.5}], "uses": 2, "total": 99})"));
    EXPECT_EQ(ObjectWriter::Tree(*a), ObjectWriter::Tree(*b))
        << "two instances are the same, field for field";

    // ... yet each one's references point into itself, and changing one leaves the other alone.
    Probe& other = *b->GetComponent<Probe>();
    EXPECT_EQ(probe.target.Get(), &Child(*a, "Seat"));
    EXPECT_EQ(other.target.Get(), &Child(*b, "Seat"));
    EXPECT_EQ(other.partner.Get(), &other);
    EXPECT_EQ(other.part.Get(), Child(*b, "Seat").GetComponent<Probe>());
    // From here on the two instances are changed separately: a count on the first, an action on
    // the second. Each must leave its counterpart alone.
    probe.count = 1;
    // Runs the instance's own onUse action, Fill with 0.5 on its seat. The gauge there goes from
    // 0.5 to 1.0, while the first instance's gauge keeps its 0.5.
    other.Use();
    EXPECT_EQ(other.count, 8);
    EXPECT_FLOAT_EQ(Child(*b, "Seat").GetComponent<Gauge>()->level, 1.0f);
    EXPECT_FLOAT_EQ(Child(*a, "Seat").GetComponent<Gauge>()->level, 0.5f);
}

TEST_F(TemplateLibraryTest, InstantiateAtAWorldPlacementUnderAParent) {
    GameObject& yard = CreateObject("Yard");
    yard.GetTransform().SetPosition({10, 0, 0});
    yard.GetTransform().SetEulerAngles({0, 90, 0});
    const Quat facing = FromEuler({0, 45, 0});
    // Position and rotation are in world space even though a parent is given. Taken as local
    // values, the yard's quarter turn and offset would put x at 5 or 15 instead of 10, and the
    // crate would face 135 degrees instead of 45.
    GameObject* crate = Templates().Instantiate("Crate", Vec3(10, 0, 5), facing, &yard.GetTransform());
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Path(), "Yard/Crate");
    const Vec3 p = crate->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, EPS);
    EXPECT_NEAR(p.z, 5.0f, EPS);
    EXPECT_NEAR(AngleBetween(crate->GetTransform().Rotation(), facing), 0.0f, 0.01f);
}

TEST_F(TemplateLibraryTest, CloneCopiesEveryFieldAndRemapsReferencesInsideTheCopy) {
    GameObject& garage = CreateObject("Garage");
    GameObject& bike = CreateObject("Bike");
    bike.GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& seat = CreateObject("Seat", &bike);
    GameObject& spare = CreateObject("Spare", &bike);
    spare.SetActive(false);
    Gauge& seatGauge = *seat.AddComponent<Gauge>();
    Probe& seatProbe = *seat.AddComponent<Probe>();
    // Garage lies outside the bike's tree, so this is the reference that must not be remapped.
    seatProbe.target = &garage;
    Probe& p = *bike.AddComponent<Probe>();
    Gauge& off = *bike.AddComponent<Gauge>();
    off.SetEnabled(false);
    off.label = "off";
    p.label = "original";
    p.count = 42;
    p.mode = Mode::Broken;
    p.trim.size.width = 3.0f;
    // An emptied list has to arrive empty; a copy that skipped empty values would keep whatever a
    // new Probe starts with.
    p.stops.clear();
    p.trims = {{"green", 5, {4.0f, 2.0f}}};
    p.target = &seat;
    p.partner = &p;
    // Refers to the second component on Seat, so remapping has to find the matching component and
    // not just the matching object.
    p.part = &seatProbe;
    p.icon.name = "bike";
    p.uses = 7;
    // Too large for 32 bits and not exact as a float, so narrowing anywhere on the way to the copy
    // would show.
    p.total = 1234567890123;
    std::string error;
    // The action names its target by a full path in the world, not relative to an instance. It
    // resolves to the original seat, and the clone has to redirect it to its own.
    ASSERT_TRUE(JsonCodec<ActionList>::Read(
        p.onUse, Json::parse(R"([{"target": "Bike/Seat", "call": "Fill", "arg": 1}])"),
        ReadContext(GetWorld(), "test"), error))
        << error;
    GameObject& yard = CreateObject("Yard");

    GameObject* copy = Templates().Clone(bike, &yard.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Path(), "Yard/Bike");
    // The local position is carried over unchanged; the new parent decides where that is in the
    // world.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    ASSERT_EQ(copy->Components().size(), 2u);
    EXPECT_FALSE(copy->Components()[1]->Enabled());
    EXPECT_FALSE(Child(*copy, "Spare").ActiveSelf());

    // Every field of every component, references taken relative to each tree's root.
    const std::vector<std::pair<const Component*, const Component*>> pairs = {
        {&p, copy->Components()[0].get()},
        {&off, copy->Components()[1].get()},
        {&seatGauge, Child(*copy, "Seat").Components()[0].get()},
        {&seatProbe, Child(*copy, "Seat").Components()[1].get()},
    };
    for (const auto& [original, copied] : pairs) {
        // Each side is written relative to its own root, so inner references match exactly when
        // they were remapped to the same place in the copy.
        EXPECT_EQ(FieldsWithin(*copied, *copy), FieldsWithin(*original, bike));
    }
    Probe& c = *copy->GetComponent<Probe>();
    GameObject& copySeat = Child(*copy, "Seat");
    EXPECT_EQ(c.target.Get(), &copySeat);
    EXPECT_EQ(c.partner.Get(), &c);
    EXPECT_EQ(c.part.Get(), copySeat.Components()[1].get())
        << "the second component of the seat, not the first";
    EXPECT_EQ(copySeat.GetComponent<Probe>()->target.Get(), &garage) << "a reference out of the tree stays";

    // Fill with 1 lifts the copied seat's gauge from 0.5 to 1.5. An action still aimed at the
    // original seat would raise that gauge instead.
    c.Use();
    EXPECT_FLOAT_EQ(copySeat.GetComponent<Gauge>()->level, 1.5f);
    EXPECT_FLOAT_EQ(seatGauge.level, 0.5f) << "the copy's actions act on the copy";
    EXPECT_EQ(p.uses, 7);
}

// Copies after the first are made from what the first build came to: they must be what the file builds, also
// for a template nesting another, merging into what it made and adding to it, and placed or not.
TEST_F(TemplateLibraryTest, LaterCopiesAreWhatTheFileBuilds) {
    // Nests Full at the root and Crate as Lid. The Probe entries and Seat merge into what Full
    // made, Pin is new, and "active": true overrides Full's inactive seat. The seat's rotation has
    // four numbers whose squares add up to 0.95, not a unit length, so a copy must end up with
    // exactly what the build made of them.
    constexpr const char* OUTER = R"({"name": "Outer", "template": "Full", "position": [1, 2, 3],
        "rotation": [0, 30, 0], "components": [{"type": "Probe", "count": 5, "target": "#/Seat/Pin"}],
        "children": [
            {"name": "Seat", "active": true, "rotation": [0.1, 0.2, 0.3, 0.9],
             "components": [{"type": "Probe", "label": "merged", "partner": "#"}],
             "children": [{"name": "Pin", "layer": 3, "components": [{"type": "Gauge", "enabled": false}]}]},
            {"name": "Lid", "template": "Crate", "scale": [2, 2, 2]}]})";
    assets_.Write("templates/Outer.json", OUTER);
    // The same content under a second name gives a template not yet built when the placed copies
    // are compared, while Outer has its first build behind it.
    assets_.Write("templates/OuterAgain.json", OUTER);
    GameObject& yard = CreateObject("Yard");
    yard.GetTransform().SetPosition({10, 0, 0});
    yard.GetTransform().SetEulerAngles({0, 90, 0});

    // The order matters: this call reads the file, and the next one copies.
    GameObject* fromFile = Templates().Instantiate("Outer", &yard.GetTransform());
    GameObject* copy = Templates().Instantiate("Outer", &yard.GetTransform());
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ObjectWriter::Tree(*copy), ObjectWriter::Tree(*fromFile));
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), &Child(*copy, "Seat/Pin"));
    // "#" written inside Seat still means the root of the whole instance, so the partner is the
    // root's Probe and not the seat's own.
    EXPECT_EQ(Child(*copy, "Seat").GetComponent<Probe>()->partner.Get(), copy->GetComponent<Probe>());
    EXPECT_TRUE(copy->GetComponent<Probe>()->IsActiveAndEnabled()) << "a copy wakes up as the file's does";
    EXPECT_FALSE(Child(*copy, "Seat/Pin").GetComponent<Gauge>()->IsActiveAndEnabled());

    // Placed: from the file (a template copied nowhere yet) and from what Outer's first build came to.
    const Vec3 at(4, 0, 7);
    // Tilted about a second axis and set under a turned yard, so a mix-up of local and world
    // rotation can't cancel out.
    const Quat facing = FromEuler({0, 45, 10});
    GameObject* placedFromFile = Templates().Instantiate("OuterAgain", at, facing, &yard.GetTransform());
    GameObject* placedCopy = Templates().Instantiate("Outer", at, facing, &yard.GetTransform());
    ASSERT_NE(placedFromFile, nullptr);
    ASSERT_NE(placedCopy, nullptr);
    EXPECT_EQ(ObjectWriter::Tree(*placedCopy), ObjectWriter::Tree(*placedFromFile));

    // A template defined again is built from its new content, also where another nests it.
    Templates().Define("Full", Json::parse(R"({"name": "Full", "components": [{"type": "Probe"}],
        "children": [{"name": "Seat", "components": [{"type": "Probe"}]}]})"));
    // Outer itself wasn't redefined, but what was kept from its first build contains the old Full
    // and must not be used again. The old one would show as tag "Stock" and a second component;
    // the single component also shows that Outer's Probe merged instead of being added.
    GameObject* redefined = Templates().Instantiate("Outer");
    ASSERT_NE(redefined, nullptr);
    EXPECT_EQ(redefined->Tag(), "Untagged");
    EXPECT_EQ(redefined->Components().size(), 1u);
}

// Later copies take the values the first build read, not what its objects hold by now, and never share a
// value with another copy.
TEST_F(TemplateLibraryTest, LaterCopiesTakeWhatTheFirstBuildReadNotWhatItHoldsNow) {
    GameObject* first = Templates().Instantiate("Full");
    ASSERT_NE(first, nullptr);
    // Taken before the changes below, since it is the yardstick for both later copies.
    const Json asBuilt = ObjectWriter::Tree(*first);
    Probe& changed = *first->GetComponent<Probe>();
    changed.label = "changed";
    changed.trim.colour = "green";
    // Lists, nested values and a child's component are changed as well as plain fields, because a
    // kept value that still shared storage with the first instance would follow these edits.
    changed.trims.clear();
    changed.stops.push_back(5);
    changed.icon.name = "other";
    Child(*first, "Seat").GetComponent<Gauge>()->label = "changed";

    GameObject* second = Templates().Instantiate("Full");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ObjectWriter::Tree(*second), asBuilt);
    second->GetComponent<Probe>()->stops.push_back(6);
    // The list has an entry here although the first instance's was cleared, because the copy takes
    // what was read at the start. This edit in turn must not reach the third copy.
    second->GetComponent<Probe>()->trims[0].doors = 9;
    GameObject* third = Templates().Instantiate("Full");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(ObjectWriter::Tree(*third), asBuilt);
    EXPECT_EQ(third->GetComponent<Probe>()->target.Get(), &Child(*third, "Seat"));
}

TEST_F(TemplateLibraryTest, ATemplateWithErrorsIsBuiltFromItsFileEveryTimeWithItsErrorsLogged) {
    // A text where a number belongs and a reference to nothing. Neither stops the build: the label
    // is still read, and count stays at 3, its value when none is read.
    assets_.Write("templates/Faulty.json", R"({"name": "Faulty", "components": [
        {"type": "Probe", "label": "faulty", "count": "eight", "target": "#/Nowhere"}]})");
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        // A fresh capture for each round, so every copy has to log the errors itself. A second
        // copy made from the kept build would come out silent.
        LogCapture log;
        GameObject* made = Templates().Instantiate("Faulty");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetComponent<Probe>()->label, "faulty");
        EXPECT_EQ(made->GetComponent<Probe>()->count, 3);
        EXPECT_TRUE(log.Contains("templates/Faulty.json: Faulty: Probe.count:"));
        EXPECT_TRUE(log.Contains("templates/Faulty.json: Faulty: Probe.target: no object at '#/Nowhere'"));
    }
}

TEST_F(TemplateLibraryTest, TemplateNamesThatCouldLeaveTheTemplatesFolderAreRefused) {
    assets_.Write("scenes/Secret.json", R"({"name": "Secret"})");
    assets_.Write("templates/sub/Inner.json", R"({"name": "Inner"})");
    // The files for "../scenes/Secret" and "sub/Inner" do exist, so a null result can't be put
    // down to a missing file. "..Crate" has no separator and is refused all the same.
    for (const std::string name :
         {"../scenes/Secret", "..", "sub/Inner", "sub\\Inner", "/tmp/Secret", "", "..Crate"}) {
        SCOPED_TRACE("'" + name + "'");
        LogCapture log;
        EXPECT_EQ(Templates().Find(name), nullptr);
        EXPECT_EQ(Templates().Instantiate(name), nullptr);
        EXPECT_TRUE(log.Contains("'" + name + "' is not a template name"));
        EXPECT_FALSE(log.Contains("Secret.json")) << "no file was opened";
    }
    EXPECT_EQ(ObjectCount(), 0);
}

TEST_F(TemplateLibraryTest, ABrokenOrMissingTemplateGivesNothingAndIsLoggedOnce) {
    assets_.Write("templates/Bad.json", R"({"name": "Bad", "components": [)");
    for (const char* name : {"Bad", "Missing"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Templates().Instantiate(name), nullptr);
        // Exactly one line, so a failure reported by two layers would be caught too.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(std::string("templates/") + name + ".json"));
        // Emptied so that the second attempt is judged alone. The failure is remembered and not
        // logged again, unlike a template that builds with errors, which logs them for each copy.
        log.Clear();
        EXPECT_EQ(Templates().Instantiate(name), nullptr);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(ObjectCount(), 0);
}

} // namespace
} // namespace engine
