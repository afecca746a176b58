// Text written straight is byte for byte the dump of the same document: old saves and books read alike, and a
// save written twice compares equal.
#include "engine/data/JsonTextWriter.h"

#include "engine/core/GameObject.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/TypeBuilder.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// The reference side of the comparisons: compact output with UTF-8 left unescaped. The replace
// handler matters for the malformed test strings, which become U+FFFD here, where the default
// strict handler would throw.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The field kinds the probe types lack.
class Placement : public Component {
public:
    bool shown = true;
    double weight = 0.1;
    uint64_t serial = 0;
    Vec3 position{1.5f, -0.0f, 1e-5f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint{0.1f, 0.2f, 0.3f, 1.0f};
    std::map<std::string, std::deque<int>> queues;
    std::vector<probes::Mode> modes;
};

class JsonTextWriterTest : public TestWorld {
public:
    // gtest constructs the fixture anew for each test, so these registrations run again every time
    // against the same Reflection::Instance().
    JsonTextWriterTest() {
        probes::RegisterProbeTypes();
        Reflection::Instance()
            .Register<Placement>("TextWriterPlacement")
            .Field("shown", &Placement::shown)
            .Field("weight", &Placement::weight)
            .Field("serial", &Placement::serial)
            .Field("position", &Placement::position)
            .Field("rotation", &Placement::rotation)
            .Field("tint", &Placement::tint)
            .Field("queues", &Placement::queues)
            .Field("modes", &Placement::modes);
    }

    // The flag mask 0 has to select the same fields as the default mask of ObjectWriter::Fields,
    // since the tests compare the two results.
    static std::string Text(const Component& c) {
        JsonTextWriter out;
        ObjectWriter::WriteFields(c, WriteContext{}, 0, out);
        return out.Take();
    }
};

TEST_F(JsonTextWriterTest, NumbersAndTextComeOutAsTheDumpWritesThem) {
    // Besides plain values these are both zeros, the largest float, the smallest normal one, a
    // denormal, and two non-finite values that JSON has no number for.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f,
                            -2.5f,
                            1e-5f,
                            1e15f,
                            1e16f,
                            123456789.0f,
                            3.4028235e38f,
                            1.17549435e-38f,
                            1e-45f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    for (const float f : floats) {
        JsonTextWriter out;
        out.Float(f);
        // The reference goes through FloatToJson because Json(f) would widen 0.1f to a double and
        // dump it as 0.10000000149011612.
        EXPECT_EQ(out.Text(), Dump(FloatToJson(f))) << f;
    }
    // 1e300 and -2.5e-310 lie outside the range of float, and 100.0 dumps with its decimal, not as
    // an integer. The library dumps NaN as null, so Double has to write that too.
    const double doubles[] = {0.1, 1e300, -2.5e-310, 100.0, 1e21, std::numeric_limits<double>::quiet_NaN()};
    for (const double d : doubles) {
        JsonTextWriter out;
        out.Double(d);
        EXPECT_EQ(out.Text(), Dump(Json(d))) << d;
    }
    // The minimum has no positive counterpart in int64_t, so its digits cannot be had by negating
    // it first.
    const int64_t ints[] = {0, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    for (const int64_t i : ints) {
        JsonTextWriter out;
        out.Int(i);
        EXPECT_EQ(out.Text(), Dump(Json(i)));
    }
    JsonTextWriter unsignedOut;
    unsignedOut.UInt(std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(unsignedOut.Text(), Dump(Json(std::numeric_limits<uint64_t>::max())));

    // The explicit length 10 keeps the text behind the embedded NUL, which would otherwise end the
    // string after three characters. The last three entries are malformed UTF-8: a byte that is
    // never valid, a three-byte sequence cut after two, and an encoded surrogate.
    const std::string texts[] = {"",
                                 "plain text / @12",
                                 "say \"hi\"",
                                 "back\\slash",
                                 "tab\tnew\nline\r\f\b",
                                 std::string("\x01\x1f\x7f", 3),
                                 std::string("nul\0inside", 10),
                                 "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80",
                                 "bad \xFF byte",
                                 "cut \xE2\x82",
                                 "\xED\xA0\x80 surrogate"};
    for (const std::string& text : texts) {
        JsonTextWriter out;
        out.String(text);
        EXPECT_EQ(out.Text(), Dump(Json(text))) << text;
    }
}

TEST_F(JsonTextWriterTest, ObjectsAndListsNestWithCommasOnlyBetweenTheirItems) {
    JsonTextWriter out;
    out.BeginObject();
    out.Key("empty");
    // An empty container still counts as an item of its parent: the key after it needs a comma
    // although nothing was written inside.
    out.BeginObject();
    out.EndObject();
    out.Key("list");
    out.BeginArray();
    out.Int(1);
    out.BeginArray();
    out.EndArray();
    out.BeginObject();
    out.Key("k\"ey");
    out.Null();
    out.Key("b");
    out.Bool(false);
    out.EndObject();
    out.Value(Json::parse(R"({"z": [true, 2.5], "a": "x"})"));
    // Written takes text that is already JSON. It has no space after its comma because the dump it
    // is compared with is compact.
    out.Written(R"([3,4])");
    out.EndArray();
    out.Key("last");
    out.String("end");
    out.EndObject();
    // "list" stands before "last" and "z" before "a", so the comparison holds only while Json
    // keeps members in the order they were parsed.
    const Json expected = Json::parse(R"({"empty": {}, "list": [1, [], {"k\"ey": null, "b": false},
                                          {"z": [true, 2.5], "a": "x"}, [3, 4]], "last": "end"})");
    EXPECT_EQ(out.Take(), Dump(expected));
    EXPECT_EQ(out.Text(), "") << "taking the text starts the writer again";
}

TEST_F(JsonTextWriterTest, EveryKindOfFieldIsWrittenAsTheDumpOfItsDocument) {
    GameObject& root = CreateObject("Root");
    // The quotes in the name have to be escaped again wherever a reference to this object is
    // written as a path.
    GameObject& other = CreateObject("Other \"quoted\"", &root);
    auto& partner = *other.AddComponent<probes::Probe>();
    auto& second = *other.AddComponent<probes::Probe>();
    auto& probe = *root.AddComponent<probes::Probe>();
    auto& placement = *root.AddComponent<Placement>();
    EXPECT_EQ(Text(probe), Dump(ObjectWriter::Fields(probe, WriteContext{}))) << "authored values";
    EXPECT_EQ(Text(placement), Dump(ObjectWriter::Fields(placement, WriteContext{}))) << "authored values";

    probe.label = "na\xC3\xAFve \xFF";
    probe.level = 1.0f / 3.0f;
    probe.count = -7;
    probe.mode = static_cast<probes::Mode>(42);
    probe.trim.size.width = 1e20f;
    probe.stops = {};
    probe.trims = {probes::Trim{}, probes::Trim{"blue\n", -1, {0.25f, 7.0f}}};
    probe.target = &other;
    probe.partner = &second;
    probe.part = &partner;
    probe.icon.name = "Icons/Bike";
    probe.spawn.name = "Stand";
    probe.total = std::numeric_limits<int64_t>::min();
    placement.shown = false;
    placement.weight = -1e-300;
    placement.serial = std::numeric_limits<uint64_t>::max();
    placement.position = {std::nanf(""), 1e38f, -3.0f};
    placement.rotation = Quat(0.7071068f, 0.0f, 0.7071068f, 0.0f);
    // The map sorts its keys whatever their order here, so "a" with its empty queue is written
    // before "b".
    placement.queues = {{"b", {1, 2}}, {"a", {}}, {"", {3}}};
    placement.modes = {probes::Mode::Running, probes::Mode::Broken};
    EXPECT_EQ(Text(probe), Dump(ObjectWriter::Fields(probe, WriteContext{})));
    EXPECT_EQ(Text(placement), Dump(ObjectWriter::Fields(placement, WriteContext{})));

    JsonTextWriter saved;
    // Of Probe's fields only total carries FIELD_SAVED, so the text holds that one member, with
    // the int64_t minimum set above.
    ObjectWriter::WriteFields(probe, WriteContext{}, FIELD_SAVED, saved);
    EXPECT_EQ(saved.Text(), Dump(ObjectWriter::Fields(probe, WriteContext{}, FIELD_SAVED))) << "only saved";
}

} // namespace
} // namespace engine
