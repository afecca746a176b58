/*
 * Checks the type registry from the outside: looks up a component's type by name or by live
 * object, then reads and writes its fields and calls its operations through JSON. The fixture's
 * helpers do the lookup and the call, and the tests compare the result with the C++ members and
 * the exact error text. The registry is a shared instance that outlives each test, so types
 * registered in one test remain for the next, while objects belong to the fixture's world. A value
 * or call that is refused must leave the component as it was, except where a record or list takes
 * its good parts.
 */
#include "engine/data/Reflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TypeBuilder.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TestWorld.h"

#include <any>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

using probes::Gauge;
using probes::Mode;
using probes::Probe;

class ReflectionTest : public TestWorld {
public:
    ReflectionTest() { probes::RegisterProbeTypes(); }

    // The name must be registered, since the result is dereferenced. EXPECT stands here because
    // gtest allows ASSERT only in functions that return void.
    const TypeInfo& Info(const std::string& name) {
        const TypeInfo* info = Reflection::Instance().FindType(name);
        EXPECT_NE(info, nullptr) << name;
        return *info;
    }

    // Reads one reflected field from JSON as a scene file would.
    bool Read(Component& c, const std::string& field, const Json& value, std::string& error) {
        // The type comes from the live object, so a Probe passed as Component is looked up as a
        // Probe, with the fields of its base included.
        const FieldInfo* f = Reflection::Instance().TypeOf(c)->FindField(field);
        EXPECT_NE(f, nullptr) << field;
        // A context for plain scene data: it has no template instance, which is why a '#'
        // reference is refused when read through this helper.
        ReadContext ctx(GetWorld(), "test.json");
        return f->read(&c, value, ctx, error);
    }
    // For reads that are expected to succeed; the error text is thrown away.
    bool Read(Component& c, const std::string& field, const Json& value) {
        std::string error;
        return Read(c, field, value, error);
    }
    // Writes the component's fields with the default flags and picks one member out of the result.
    Json Write(const Component& c, const std::string& field) {
        return ObjectWriter::Fields(c, WriteContext{})[field];
    }

    // The arguments are passed as a JSON array and unpacked into a vector; any other kind of Json
    // would make get throw.
    bool Call(Component& c, const std::string& operation, const Json& args, std::string& error) {
        const OperationInfo* op = Reflection::Instance().TypeOf(c)->FindOperation(operation);
        EXPECT_NE(op, nullptr) << operation;
        ReadContext ctx(GetWorld(), "test");
        return op->invoke(c, args.get<std::vector<Json>>(), ctx, error);
    }

    // Names may repeat: several tests make one "P" after another and hold on to the returned
    // reference instead of a path.
    Probe& MakeProbe(const std::string& name, GameObject* parent = nullptr) {
        return *CreateObject(name, parent).AddComponent<Probe>();
    }
};

TEST_F(ReflectionTest, FieldsComeInDeclarationOrderWithBaseFieldsFirstAndTheirFlags) {
    struct Expected {
        const char* name;
        const char* typeName;
        uint32_t flags;
    };
    // The first two come from the base Gauge, the rest from Probe. Type names are what a reader of
    // the data sees: total is an int64_t but is called "int", and a list names the type of its
    // items.
    const Expected expected[] = {
        {"label", "string", FIELD_DESIGNER},
        {"level", "float", FIELD_DESIGNER},
        {"count", "int", FIELD_DESIGNER},
        {"mode", "Mode", FIELD_DESIGNER},
        {"trim", "Trim", FIELD_DESIGNER},
        {"stops", "list of int", FIELD_DESIGNER},
        {"trims", "list of Trim", FIELD_DESIGNER},
        {"target", "object", FIELD_DESIGNER},
        {"partner", "reference to Probe", FIELD_DESIGNER},
        {"part", "reference to component", FIELD_DESIGNER},
        {"icon", "picture", FIELD_DESIGNER},
        {"spawn", "template", FIELD_DESIGNER},
        {"onUse", "action list", FIELD_DESIGNER},
        {"uses", "int", FIELD_RUNTIME},
        {"total", "int", FIELD_DESIGNER | FIELD_SAVED},
    };
    const TypeInfo& probe = Info("Probe");
    // Asserted, because the loop uses the same index for both arrays.
    ASSERT_EQ(probe.fields.size(), std::size(expected));
    for (size_t i = 0; i < probe.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(probe.fields[i].name, expected[i].name);
        EXPECT_EQ(probe.fields[i].typeName, expected[i].typeName);
        EXPECT_EQ(probe.fields[i].flags, expected[i].flags);
    }
    std::vector<std::string> operations;
    for (const auto& op : probe.operations) {
        operations.push_back(op.name);
    }
    EXPECT_EQ(operations, (std::vector<std::string>{"Fill", "Add", "Rename", "Configure", "Aim", "Use"}));
    // Enum arguments are listed under their registered name, as fields are.
    EXPECT_EQ(probe.FindOperation("Configure")->argTypes, (std::vector<std::string>{"int", "float", "Mode"}));

    Probe& p = MakeProbe("P");
    // Lookup by live object and lookup by name have to end at the same TypeInfo, not at two equal
    // ones.
    EXPECT_EQ(Reflection::Instance().TypeOf(p), &probe);
    // A field is written when it has any of the flags asked for: uses is only RUNTIME and total
    // only SAVED of the two, yet both appear.
    const Json dumped = ObjectWriter::Fields(p, WriteContext{}, FIELD_RUNTIME | FIELD_SAVED);
    EXPECT_EQ(dumped, Json::parse(R"({"uses": 0, "total": 0})")) << "only the asked-for flags";
}

// A component unrelated to Gauge that tries to register under its name.
class Impostor : public Component {
public:
    int x = 0;
};

TEST_F(ReflectionTest, ANameTakenByAnotherTypeIsRefusedAndTheFirstTypeKeepsIt) {
    const TypeInfo* gauge = Reflection::Instance().FindType("Gauge");
    LogCapture log;
    // The chained Field call has to be harmless after the refusal: the count of two fields below
    // shows that x did not end up in Gauge.
    Reflection::Instance().Register<Impostor>("Gauge").Field("x", &Impostor::x);
    EXPECT_TRUE(log.Contains("'Gauge'"));
    EXPECT_EQ(Reflection::Instance().FindType("Gauge"), gauge);
    // The lookup by C++ type must not be diverted either, as it is a second way to the same entry.
    EXPECT_EQ(Reflection::Instance().FindType(typeid(Gauge)), gauge);
    EXPECT_EQ(gauge->fields.size(), 2u);
    Gauge& g = *CreateObject("G").AddComponent<Gauge>();
    EXPECT_EQ(Reflection::Instance().TypeOf(g)->name, "Gauge");
    Impostor& i = *CreateObject("I").AddComponent<Impostor>();
    EXPECT_EQ(Reflection::Instance().TypeOf(i), nullptr) << "the refused type stays unregistered";
}

// Has no Record registration at first, so the registry has no fields to read or write for it.
struct Unregistered {
    int x = 1;
};
// Uses the unregistered struct directly, as list item and as map value, since the refusal has to
// look inside containers. The plain int shows that the other fields are still accepted.
class Holder : public Component {
public:
    int kept = 0;
    Unregistered alone;
    std::vector<Unregistered> listed;
    std::map<std::string, Unregistered> named;
};

// Written as {} it would be saved as nothing and every value lost on loading.
TEST_F(ReflectionTest, AFieldOfAClassTypeThatIsNoRegisteredRecordIsRefusedAtRegistration) {
    LogCapture log;
    Reflection::Instance()
        .Register<Holder>("Holder")
        .Field("alone", &Holder::alone)
        .Field("listed", &Holder::listed)
        .Field("named", &Holder::named)
        .Field("kept", &Holder::kept);
    const TypeInfo& holder = Info("Holder");
    // The three refused fields are left out while the one after them is registered: a refusal does
    // not end the chain.
    ASSERT_EQ(holder.fields.size(), 1u);
    EXPECT_EQ(holder.fields[0].name, "kept");
    for (const char* field : {"Holder.alone:", "Holder.listed:", "Holder.named:"}) {
        EXPECT_TRUE(log.Contains(field)) << field;
    }

    // Has to stay below the checks above, which depend on the struct having no record yet.
    Reflection::Instance().Record<Unregistered>("Unregistered").Field("x", &Unregistered::x);
    // Registering the same type under its own name again works on the TypeInfo that holder already
    // refers to; otherwise the next line would not see the new field.
    Reflection::Instance().Register<Holder>("Holder").Field("alone", &Holder::alone);
    EXPECT_NE(holder.FindField("alone"), nullptr) << "once the record is registered the field is taken";
}

// A record that points at an object: copying it into a copy of a tree would point into the original.
struct Hitch {
    Ref<GameObject> to;
    int length = 1;
};
// One container whose records hold a reference and one whose records do not, to show that the
// check looks through both container and record.
class Trailer : public Component {
public:
    std::vector<Hitch> hitches;
    std::map<std::string, probes::Trim> trims;
};

TEST_F(ReflectionTest, OnlyValuesWithoutReferencesToObjectsAreTakenAndPutAsTheyAre) {
    // The record has to be registered before Trailer, or the field hitches would be refused like
    // those of Holder.
    Reflection::Instance().Record<Hitch>("Hitch").Field("to", &Hitch::to).Field("length", &Hitch::length);
    Reflection::Instance()
        .Register<Trailer>("Trailer")
        .Field("hitches", &Trailer::hitches)
        .Field("trims", &Trailer::trims);
    // False for the three references and for the action list, whose entries name target objects.
    // Everything else can be copied from one component to another without leading back into the
    // original tree.
    const std::map<std::string, bool> byValue = {
        {"label", true}, {"level", true},   {"count", true},    {"mode", true},  {"trim", true},
        {"stops", true}, {"trims", true},   {"icon", true},     {"spawn", true}, {"uses", true},
        {"total", true}, {"target", false}, {"partner", false}, {"part", false}, {"onUse", false},
    };
    const TypeInfo& probe = Info("Probe");
    for (const FieldInfo& field : probe.fields) {
        // A field added to Probe has to be entered in the table too. The assertion stops the test
        // before at() would throw.
        ASSERT_TRUE(byValue.contains(field.name)) << field.name;
        // take and put go together: a field has both or neither.
        EXPECT_EQ(static_cast<bool>(field.take), byValue.at(field.name)) << field.name;
        EXPECT_EQ(static_cast<bool>(field.put), byValue.at(field.name)) << field.name;
    }
    EXPECT_FALSE(Info("Trailer").FindField("hitches")->take) << "a list of records that hold a reference";
    EXPECT_TRUE(Info("Trailer").FindField("trims")->take);

    Probe& from = MakeProbe("From");
    Probe& to = MakeProbe("To");
    from.trim.colour = "gold";
    from.stops = {7, 8, 9};
    const FieldInfo& trim = *probe.FindField("trim");
    const FieldInfo& stops = *probe.FindField("stops");
    // take copies the value into the std::any, so changing the source afterwards must not show in
    // what is put into the other Probe.
    const std::any taken = trim.take(&from);
    from.trim.colour = "changed after it was taken";
    EXPECT_TRUE(trim.put(&to, taken));
    EXPECT_TRUE(stops.put(&to, stops.take(&from)));
    EXPECT_EQ(to.trim.colour, "gold");
    EXPECT_EQ(to.stops, (std::vector<int>{7, 8, 9}));
    // The value taken from trim is a Trim and stops is a list of int. put notices the mismatch,
    // returns false and leaves the list alone.
    EXPECT_FALSE(stops.put(&to, taken)) << "a value of another type is refused";
    EXPECT_EQ(to.stops, (std::vector<int>{7, 8, 9}));
}

TEST_F(ReflectionTest, BaseFieldsAndOperationsWorkOnTheDerivedType) {
    Probe& p = MakeProbe("P");
    // label is declared in Gauge but found on Probe's own TypeInfo, and has to reach the base part
    // of the same object.
    ASSERT_TRUE(Read(p, "label", "derived"));
    EXPECT_EQ(p.label, "derived");
    std::string error;
    // Fill is called on the derived component and changes the inherited level.
    ASSERT_TRUE(Call(p, "Fill", Json::array({0.25}), error)) << error;
    EXPECT_FLOAT_EQ(p.level, 0.75f);

    // The base's own registration still describes only the base.
    EXPECT_EQ(Info("Gauge").fields.size(), 2u);
    Gauge& g = *CreateObject("G").AddComponent<Gauge>();
    EXPECT_EQ(Reflection::Instance().TypeOf(g)->name, "Gauge");
}

TEST_F(ReflectionTest, OperationsDecodeTypedArgumentsAndRefuseWhatDoesNotFit) {
    // The object that the Aim case refers to by path.
    CreateObject("Lamp");
    struct Case {
        const char* operation;
        const char* args;
        const char* error; // empty when the call works
    };
    // A number counts as whole by its value, so 2.0 passes and 1.5 does not. A wrong argument
    // count is reported by itself; otherwise the message names the argument, counted from 1.
    const Case cases[] = {
        {"Add", "[2]", ""},
        {"Add", "[2.0]", ""},
        {"Add", "[]", "Add takes 1 argument(s), got 0"},
        {"Add", "[1, 2]", "Add takes 1 argument(s), got 2"},
        {"Add", R"(["two"])", "argument 1: expected a whole number"},
        {"Add", "[1.5]", "argument 1: expected a whole number"},
        {"Add", "[null]", "argument 1: expected a whole number"},
        {"Rename", R"(["new name"])", ""},
        {"Rename", "[7]", "argument 1: expected text"},
        {"Configure", R"([4, 0.25, "Running"])", ""},
        {"Configure", R"([4, 0.25, "Flying"])", "argument 3: expected a name of Mode"},
        {"Configure", R"([4, "much", "Running"])", "argument 2: expected a number"},
        {"Configure", "[4, 0.25]", "Configure takes 3 argument(s), got 2"},
        {"Aim", R"(["Lamp"])", ""},
        {"Aim", R"(["Nowhere"])", "argument 1: no object at 'Nowhere'"},
        {"Use", "[]", ""},
        {"Use", "[true]", "Use takes 0 argument(s), got 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.args);
        // A new Probe for each case, so that a call that worked cannot influence the next one.
        Probe& p = MakeProbe("P");
        // The snapshot matters most for Configure with "Flying": its first two arguments are good,
        // so the comparison shows that all are decoded before the first one takes effect.
        const Json before = ObjectWriter::Fields(p, WriteContext{});
        std::string error;
        const bool ok = Call(p, c.operation, Json::parse(c.args), error);
        EXPECT_EQ(ok, std::string(c.error).empty());
        // Compared even when the call works, so a successful call must not leave any text behind.
        EXPECT_EQ(error, c.error);
        if (!ok) {
            EXPECT_EQ(ObjectWriter::Fields(p, WriteContext{}), before) << "a refused call changes nothing";
        }
    }
}

TEST_F(ReflectionTest, OperationsApplyDecodedArguments) {
    Probe& p = MakeProbe("P");
    GameObject& lamp = CreateObject("Lamp");
    std::string error;
    // The values 9, 0.125 and "Broken" end up in count, level and mode, which shows that the
    // arguments are passed in order and each with its own type.
    ASSERT_TRUE(Call(p, "Configure", Json::parse(R"([9, 0.125, "Broken"])"), error)) << error;
    EXPECT_EQ(p.count, 9);
    EXPECT_FLOAT_EQ(p.level, 0.125f);
    EXPECT_EQ(p.mode, Mode::Broken);
    ASSERT_TRUE(Call(p, "Aim", Json::array({"Lamp"}), error)) << error;
    EXPECT_EQ(p.target.Get(), &lamp);
}

TEST_F(ReflectionTest, AnOperationCalledOnAnotherTypeIsAnErrorNotACrash) {
    Gauge& g = *CreateObject("G").AddComponent<Gauge>();
    // The operation is taken from Probe and called on a Gauge, which is only Probe's base. The
    // argument is good, so nothing but the component's type can be the reason for refusing.
    const OperationInfo* add = Info("Probe").FindOperation("Add");
    ReadContext ctx(GetWorld(), "test");
    std::string error;
    EXPECT_FALSE(add->invoke(g, {Json(1)}, ctx, error));
    EXPECT_EQ(error, "Add called on a component of another type");
}

TEST_F(ReflectionTest, EnumsAreWrittenAndReadByName) {
    Probe& p = MakeProbe("P");
    EXPECT_EQ(Write(p, "mode"), "Idle");
    ASSERT_TRUE(Read(p, "mode", "Broken"));
    EXPECT_EQ(p.mode, Mode::Broken);
    EXPECT_EQ(Write(p, "mode"), "Broken");

    struct Case {
        Json value;
        bool ok;
        Mode after;
    };
    // Names are case-sensitive. A whole number is accepted only if it is a value of the enum: 1 is
    // Running, 99 and -1 are refused. A JSON true is not taken for 1.
    const Case cases[] = {
        {"Running", true, Mode::Running}, {"running", false, Mode::Broken}, {"Flying", false, Mode::Broken},
        {1, true, Mode::Running},         {99, false, Mode::Broken},        {-1, false, Mode::Broken},
        {true, false, Mode::Broken},      {nullptr, false, Mode::Broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // Broken is neither the default Idle nor the Running that the good cases give, so both a
        // wrong write and a fall back to the default would show.
        p.mode = Mode::Broken;
        std::string error;
        EXPECT_EQ(Read(p, "mode", c.value, error), c.ok);
        EXPECT_EQ(p.mode, c.after);
        if (!c.ok) {
            EXPECT_EQ(error, "expected a name of Mode");
        }
    }
}

TEST_F(ReflectionTest, RecordsAreNestedObjectsReadFieldByField) {
    Probe& p = MakeProbe("P");
    EXPECT_EQ(Write(p, "trim"),
              Json::parse(R"({"colour": "red", "doors": 2, "size": {"length": 1, "width": 0.5}})"));
    // As Json, 1 and 1.0 compare equal, so the check above does not see how a number is written.
    // The text shows that a float keeps its decimal.
    EXPECT_EQ(Write(p, "trim").dump(), R"({"colour":"red","doors":2,"size":{"length":1.0,"width":0.5}})")
        << "fields in declaration order";

    // The rule also holds one level down: width becomes 2 while length, which the data leaves out,
    // stays 1.
    ASSERT_TRUE(Read(p, "trim", Json::parse(R"({"doors": 4, "size": {"width": 2}})")));
    EXPECT_EQ(p.trim, (probes::Trim{"red", 4, {1.0f, 2.0f}})) << "fields left out keep their values";

    std::string error;
    // Two bad members and one good one. Reading goes on after the first error and joins the
    // messages with "; ", and the result is false even though colour was taken.
    EXPECT_FALSE(Read(p, "trim", Json::parse(R"({"doors": "four", "colour": "blue", "wheels": 3})"), error));
    EXPECT_EQ(error, "doors: expected a whole number; wheels: unknown field");
    EXPECT_EQ(p.trim, (probes::Trim{"blue", 4, {1.0f, 2.0f}}))
        << "the good field loads, the bad ones keep theirs";

    // Each level puts its field name in front, so the message leads from the outer record to the
    // member at fault.
    EXPECT_FALSE(Read(p, "trim", Json::parse(R"({"size": {"length": "long"}})"), error));
    EXPECT_EQ(error, "size: length: expected a number");
    EXPECT_FALSE(Read(p, "trim", Json::array({1}), error));
    EXPECT_EQ(error, "expected an object of Trim");
}

TEST_F(ReflectionTest, ListsAreArraysAndABadItemIsDroppedAlone) {
    Probe& p = MakeProbe("P");
    EXPECT_EQ(Write(p, "stops"), Json::array({1, 2}));
    ASSERT_TRUE(Read(p, "stops", Json::array({5, 6, 7})));
    EXPECT_EQ(p.stops, (std::vector<int>{5, 6, 7}));
    ASSERT_TRUE(Read(p, "stops", Json::array()));
    EXPECT_TRUE(p.stops.empty());

    // Starting from a filled list shows that the data replaces it and is not appended.
    p.stops = {1};
    std::string error;
    // Dropped items are numbered by their place in the data, from 0, so the 1e30 is item 3
    // although only two items had been kept before it. The good ones move together to {4, 6}.
    EXPECT_FALSE(Read(p, "stops", Json::parse(R"([4, "x", 6, 1e30])"), error));
    EXPECT_EQ(error, "item 1 dropped: expected a whole number; item 3 dropped: number out of range");
    EXPECT_EQ(p.stops, (std::vector<int>{4, 6}));
    EXPECT_FALSE(Read(p, "stops", 4, error));
    EXPECT_EQ(error, "expected a list");

    ASSERT_TRUE(
        Read(p, "trims", Json::parse(R"([{"doors": 3}, {"colour": "black", "size": {"length": 2}}])")));
    // Every item starts as a default Trim and not as the item that had its place before, so the
    // first is red and the second has 2 doors and a width of 0.5.
    EXPECT_EQ(p.trims, (std::vector<probes::Trim>{{"red", 3, {}}, {"black", 2, {2.0f, 0.5f}}}));
    EXPECT_EQ(Write(p, "trims")[1]["size"], Json::parse(R"({"length": 2, "width": 0.5})"));
    // A record with one bad field is dropped whole: half a record would carry a default into the game.
    EXPECT_FALSE(Read(p, "trims", Json::parse(R"([{"doors": 5}, {"doors": "x"}, 7])"), error));
    // The two items from the read before are gone: a list with bad items still replaces the old
    // one with what is left.
    EXPECT_EQ(p.trims, (std::vector<probes::Trim>{{"red", 5, {}}}));
    EXPECT_EQ(error,
              "item 1 dropped: doors: expected a whole number; item 2 dropped: expected an object of Trim");
}

TEST_F(ReflectionTest, NumbersTextAndFlagsRefuseWhatDoesNotFit) {
    struct Case {
        const char* field;
        const char* value;
        bool ok;
    };
    // The limits are tested on both sides. 2147483647 fits an int and one more does not, and
    // 18446744073709551615 must not wrap round to -1, which would fit. For level, 3.4e38 is just
    // below the largest float and -3.5e38 lies beyond the range.
    const Case cases[] = {
        {"count", "7", true},
        {"count", "-7", true},
        {"count", "7.0", true},
        {"count", "7.5", false},
        {"count", "\"7\"", false},
        {"count", "true", false},
        {"count", "2147483647", true},
        {"count", "2147483648", false},
        {"count", "-2147483648", true},
        {"count", "-2147483649", false},
        {"count", "18446744073709551615", false},
        {"count", "1e30", false},
        {"count", "-1e30", false},
        {"total", "9223372036854775807", true},
        {"total", "9223372036854775808", false},
        {"total", "9.3e18", false},
        {"level", "1", true},
        {"level", "0.25", true},
        {"level", "0.1", true},
        {"level", "\"high\"", false},
        {"level", "1e300", false},
        {"level", "-3.5e38", false},
        {"level", "3.4e38", true},
        {"label", "\"text\"", true},
        {"label", "3", false},
        {"label", "null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        Probe& p = MakeProbe("P");
        const Json before = Write(p, c.field);
        std::string error;
        EXPECT_EQ(Read(p, c.field, Json::parse(c.value), error), c.ok) << error;
        if (c.ok) {
            // Json compares numbers by value, so "7.0" is met by a written 7. For "0.1" the float
            // has to be written as 0.1 and not as 0.10000000149011612, the value it widens to.
            EXPECT_EQ(Write(p, c.field), Json::parse(c.value));
        } else {
            EXPECT_FALSE(error.empty());
            // A refused value leaves the field as it was, with no clamping to the nearest limit.
            EXPECT_EQ(Write(p, c.field), before);
        }
    }
}

TEST_F(ReflectionTest, ObjectReferencesAreReadFromScenePathsAndWrittenAsPaths) {
    GameObject& shop = CreateObject("Shop");
    GameObject& lamp = CreateObject("Lamp", &shop);
    Probe& p = MakeProbe("P");

    ASSERT_TRUE(Read(p, "target", "Shop/Lamp"));
    // Only the path is stored in the data; the field itself holds the object, so writing has to
    // build the path again from the object's place in the tree.
    EXPECT_EQ(p.target.Get(), &lamp);
    EXPECT_EQ(Write(p, "target"), "Shop/Lamp");

    std::string error;
    EXPECT_FALSE(Read(p, "target", "Lamp", error)) << "a path starts at a root";
    EXPECT_EQ(error, "no object at 'Lamp'");
    // The refused path does not clear the reference; it still points at the lamp from the read
    // before.
    EXPECT_EQ(p.target.Get(), &lamp);
    EXPECT_FALSE(Read(p, "target", 3, error));
    EXPECT_EQ(error, "expected an object path or null");
    EXPECT_FALSE(Read(p, "target", "#", error)) << "no instance root outside templates";

    // Nobody resets p.target here. The frame is stepped after Destroy, and the reference then has
    // to report by itself that its object is gone.
    GetWorld().Destroy(lamp);
    StepFrames(1);
    EXPECT_EQ(Write(p, "target"), nullptr) << "a destroyed target writes as none";
    ASSERT_TRUE(Read(p, "target", nullptr));
    EXPECT_FALSE(p.target);
}

TEST_F(ReflectionTest, ComponentReferencesTakePathOrPathAndType) {
    GameObject& rack = CreateObject("Rack");
    // The order matters: the Gauge is added before the Probe, so it is the component that a
    // reference without a type finds when any component will do.
    Gauge& gauge = *rack.AddComponent<Gauge>();
    Probe& rackProbe = *rack.AddComponent<Probe>();
    CreateObject("Empty");
    Probe& p = MakeProbe("P");

    struct Case {
        const char* field;
        const char* reference;
        const Component* expected; // null: refused
        const char* error;
    };
    // A path alone gives the first component that fits the field: the Probe for partner, the Gauge
    // for part. With a type behind the colon that type decides, and partner still refuses a Gauge,
    // because it can only hold a Probe.
    const Case cases[] = {
        {"partner", "Rack", &rackProbe, ""},
        {"partner", "Rack:Probe", &rackProbe, ""},
        {"partner", "Rack:Gauge", nullptr, "'Rack' has no Gauge"},
        {"partner", "Empty", nullptr, "'Empty' has no reference to Probe"},
        {"partner", "Nowhere:Probe", nullptr, "no object at 'Nowhere'"},
        {"part", "Rack", &gauge, ""},
        {"part", "Rack:Probe", &rackProbe, ""},
        {"part", "Rack:Gauge", &gauge, ""},
        {"part", "Rack:Spinner", nullptr, "'Rack' has no Spinner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.reference);
        // All cases share one Probe. Clearing both fields makes a refused read leave null, which
        // is what the table expects for it.
        p.partner = nullptr;
        p.part = nullptr;
        std::string error;
        EXPECT_EQ(Read(p, c.field, c.reference, error), c.expected != nullptr);
        EXPECT_EQ(error, c.error);
        // Both fields are brought to a Component pointer, so one comparison serves for either.
        const Component* got = std::string(c.field) == "part" ? p.part.Get() : p.partner.Get();
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(ReflectionTest, AComponentReferenceSurvivesWritingAndReadingBack) {
    GameObject& rack = CreateObject("Rack");
    // This Gauge comes before the Probe on purpose of the test: for part, a path alone would lead
    // back to the Gauge, so what is written has to single out the Probe.
    rack.AddComponent<Gauge>();
    Probe& second = *rack.AddComponent<Probe>();
    Probe& p = MakeProbe("P");
    p.part = &second;
    p.partner = &second;
    EXPECT_EQ(Write(p, "partner"), "Rack") << "the path alone names it";
    for (const char* field : {"part", "partner"}) {
        SCOPED_TRACE(field);
        Probe& copy = MakeProbe("Copy");
        // Read into a new Probe whose references are still unset, so the result can only come from
        // the written text.
        ASSERT_TRUE(Read(copy, field, Write(p, field)));
        EXPECT_EQ(std::string(field) == "part" ? copy.part.Get() : copy.partner.Get(), &second);
    }
}

TEST_F(ReflectionTest, PicturesAreNamesAndNullIsNone) {
    Probe& p = MakeProbe("P");
    // A picture without a name is written as null, the same value that clears the field further
    // down.
    EXPECT_EQ(Write(p, "icon"), nullptr);
    ASSERT_TRUE(Read(p, "icon", "bike_red"));
    EXPECT_EQ(p.icon.name, "bike_red");
    EXPECT_EQ(Write(p, "icon"), "bike_red");
    std::string error;
    EXPECT_FALSE(Read(p, "icon", 12, error));
    EXPECT_EQ(error, "expected a picture name or null");
    // The refused number does not clear the name that was read before.
    EXPECT_EQ(p.icon.name, "bike_red");
    ASSERT_TRUE(Read(p, "icon", nullptr));
    EXPECT_TRUE(p.icon.IsNone());
}

TEST_F(ReflectionTest, TemplateReferencesMustNameAnExistingTemplate) {
    // Has to come before the first read, because the name is checked against the library while
    // reading.
    GetWorld().System<TemplateLibrary>().Define("Crate", Json::parse(R"({"name": "Crate"})"));
    Probe& p = MakeProbe("P");
    ASSERT_TRUE(Read(p, "spawn", "Crate"));
    EXPECT_EQ(p.spawn.name, "Crate");
    EXPECT_EQ(Write(p, "spawn"), "Crate");

    LogCapture log;
    std::string error;
    EXPECT_FALSE(Read(p, "spawn", "NoSuchTemplate", error));
    EXPECT_EQ(error, "no template named 'NoSuchTemplate'");
    // A name that looks like a file path is treated as any other unknown name and gets the same
    // message.
    EXPECT_FALSE(Read(p, "spawn", "../scenes/build", error));
    EXPECT_EQ(error, "no template named '../scenes/build'");
    EXPECT_FALSE(Read(p, "spawn", 1, error));
    EXPECT_EQ(error, "expected a template name or null");
    // Three refused reads in a row have left the reference at the last good name.
    EXPECT_EQ(p.spawn.name, "Crate");
    ASSERT_TRUE(Read(p, "spawn", nullptr));
    EXPECT_TRUE(p.spawn.IsNone());
}

TEST_F(ReflectionTest, VectorsAndRotationsFromData) {
    // The codecs are called directly here, since Probe has no field of either type.
    Vec3 v{9.0f};
    ReadContext ctx(GetWorld(), "test");
    std::string error;
    EXPECT_TRUE(JsonCodec<Vec3>::Read(v, Json::array({1, 2.5, -3}), ctx, error));
    EXPECT_EQ(v, Vec3(1.0f, 2.5f, -3.0f));
    EXPECT_FALSE(JsonCodec<Vec3>::Read(v, Json::array({1, 2}), ctx, error));
    // The last item is good and differs from the -3 held in v, so the comparison below would show
    // it if the items were stored before all of them had been checked.
    EXPECT_FALSE(JsonCodec<Vec3>::Read(v, Json::parse(R"([1, "2", 3])"), ctx, error));
    EXPECT_EQ(error, "expected a list of 3 numbers");
    EXPECT_EQ(v, Vec3(1.0f, 2.5f, -3.0f));

    Quat q = QuatIdentity();
    // The length of the list decides: three numbers are Euler angles in degrees, four a
    // quaternion. 90 degrees about Y gives y = sin 45° and w = cos 45°, both about 0.7071.
    ASSERT_TRUE(JsonCodec<Quat>::Read(q, Json::array({0, 90, 0}), ctx, error));
    EXPECT_NEAR(q.y, 0.7071f, 1e-4f);
    EXPECT_NEAR(q.w, 0.7071f, 1e-4f);
    // The length of (0, 0, 0, 2) is 2, and dividing by it gives (0, 0, 0, 1), the identity.
    ASSERT_TRUE(JsonCodec<Quat>::Read(q, Json::array({0, 0, 0, 2}), ctx, error));
    EXPECT_EQ(q, QuatIdentity()) << "quaternions are (x, y, z, w), normalised";
    EXPECT_FALSE(JsonCodec<Quat>::Read(q, Json::array({0, 0}), ctx, error));
    EXPECT_EQ(error, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    const Json written = JsonCodec<Quat>::Write(AngleAxis(90.0f, VEC_UP), WriteContext{});
    // Rotations are written as a quaternion even if they were authored as angles. The size is
    // asserted because items 1 and 3, y and w, are read below.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_NEAR(written[1].get<float>(), 0.7071f, 1e-4f);
    EXPECT_NEAR(written[3].get<float>(), 0.7071f, 1e-4f) << "w comes last";
}

} // namespace
} // namespace engine
