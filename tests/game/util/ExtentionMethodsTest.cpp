/*
 * Checks free helper functions for numbers, randomness, lists, vectors, layers, bodies, scene
 * objects and text, mainly against worked values. Helpers that draw random numbers or touch scene
 * objects run in a TestWorld fixture, whose world supplies the generator and the scene. Random
 * results are judged by counts over many draws, within bands of four to five standard deviations.
 * Bad input shows up in two ways: an empty list throws, while a bad number is logged and a
 * fallback is returned.
 */
#include "game/util/ExtentionMethods.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <numeric>

namespace {

using namespace ExtentionMethods;
using engine::Vec2;
using engine::Vec3;

// A component may be off by 1e-4, which leaves room for rounding in roots and rotations.
void ExpectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ExtentionNumbersTest, LinearRemapDoesNotClamp) {
    // 5 lies halfway through 0 to 10 and gives 100 + 0.5 * 100 = 150. A falling target range works
    // too: -5 onto 200 to 100 gives 200 + 0.5 * 100 = 250.
    EXPECT_FLOAT_EQ(LinearRemap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(LinearRemap(15, 0, 10, 100, 200), 250);
    EXPECT_FLOAT_EQ(LinearRemap(-5, 0, 10, 200, 100), 250);
    // A source range of zero width divides by zero and yields an infinity, accepted here with
    // either sign.
    EXPECT_TRUE(std::isinf(LinearRemap(1, 3, 3, 0, 1)));
}

TEST(ExtentionNumbersTest, GetPercentageRoundsHalvesToEven) {
    // 250 at 1 percent is 2.5 and goes to 2, while 350 gives 3.5 and goes to 4. Rounding halves
    // away from zero would turn 2.5 into 3 and -2.5 into -3.
    const std::tuple<double, int32_t, double> cases[] = {
        {250, 1, 2}, {350, 1, 4}, {200, 15, 30}, {-250, 1, -2}, {150, 1, 2}, {333, 10, 33}, {0, 50, 0},
    };
    for (const auto& [orignal, percentage, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << orignal << " @ " << percentage);
        EXPECT_EQ(GetPercentage(orignal, percentage), expected);
    }
}

TEST(ExtentionNumbersTest, TimerStringShowsTheRunningSecond) {
    // The texts match the whole seconds plus one: 125.2 becomes 126, shown as 02:06, and -61
    // becomes -60, shown as -01:00. Minutes do not roll over into hours, so 3599 shows 60:00.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:01"},    {59.5f, "01:00"},  {-1.0f, "00:00"},
        {3599.0f, "60:00"}, {125.2f, "02:06"}, {-61.0f, "-01:00"},
    };
    for (const auto& [timer, expected] : cases) {
        SCOPED_TRACE(timer);
        EXPECT_EQ(TimerString(timer), expected);
    }
    EXPECT_FLOAT_EQ(GetFillValue(15, 60), 0.25f);
}

TEST(ExtentionNumbersTest, TimerStringOfNoNumberIsLoggedAndShowsZero) {
    engine::LogCapture log;
    EXPECT_EQ(TimerString(std::numeric_limits<float>::quiet_NaN()), "00:00");
    EXPECT_EQ(TimerString(std::numeric_limits<float>::infinity()), "00:00");
    EXPECT_EQ(log.Lines().size(), 2u);
}

class ExtentionRandomTest : public engine::TestWorld {};

TEST_F(ExtentionRandomTest, WithRandomSignFollowsTheProbability) {
    constexpr int DRAWS = 10000;
    int negative = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const int32_t v = WithRandomSign(7, 0.25f);
        ASSERT_TRUE(v == 7 || v == -7);
        negative += v < 0;
    }
    // 2500 expected, standard deviation about 43.
    EXPECT_NEAR(negative, DRAWS / 4, 200);
    EXPECT_EQ(WithRandomSign(7, 0.0f), 7);
    // A probability above 1 makes the negative sign certain. The smallest int32 has no positive
    // counterpart in its type, so it has to come back unchanged.
    EXPECT_EQ(WithRandomSign(7, 1.01f), -7);
    EXPECT_EQ(WithRandomSign(std::numeric_limits<int32_t>::min(), 1.01f),
              std::numeric_limits<int32_t>::min());
}

TEST_F(ExtentionRandomTest, RandomItemIsUniformAndEmptyListsFail) {
    const std::vector<int> list{10, 20, 30, 40};
    std::map<int, int> counts;
    for (int i = 0; i < 8000; ++i) {
        ++counts[RandomItem(list)];
    }
    // A value that was never drawn would be absent from the map and so escape the loop below; the
    // size check catches it.
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [value, count] : counts) {
        // 2000 expected, standard deviation about 39.
        EXPECT_NEAR(count, 2000, 200) << value;
    }
    std::vector<int> empty;
    try {
        RandomItem(empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
}

TEST_F(ExtentionRandomTest, RemoveRandomTakesOneElementOut) {
    std::vector<int> list{1, 2, 3, 4, 5};
    std::vector<int> removed;
    // The loop ends because each call takes one element out. The values are distinct, so a count
    // of 0 shows that the returned item is the one removed.
    while (!list.empty()) {
        const size_t before = list.size();
        const int item = RemoveRandom(list);
        EXPECT_EQ(list.size(), before - 1);
        EXPECT_EQ(std::count(list.begin(), list.end(), item), 0);
        removed.push_back(item);
    }
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<int>{1, 2, 3, 4, 5}));
    try {
        RemoveRandom(list);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
    }
}

TEST_F(ExtentionRandomTest, ShuffleMakesEveryOrderAboutEquallyOftenAndRepeatsWithTheSeed) {
    constexpr int TRIALS = 6000;
    std::map<std::vector<int>, int> orders;
    // Three distinct elements have 3! = 6 orders, so 6000 trials give 1000 for each.
    for (int i = 0; i < TRIALS; ++i) {
        std::vector<int> list{1, 2, 3};
        Shuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        // 1000 expected, standard deviation about 29.
        EXPECT_NEAR(count, 1000, 150);
    }
    // Seeding inside the lambda gives both runs the same draws, whichever one EXPECT_EQ evaluates
    // first. Twenty elements have so many orders that a match by chance is practically ruled out.
    auto seeded = [&] {
        GetWorld().GetRandom().Seed(5);
        std::vector<int> list(20);
        std::iota(list.begin(), list.end(), 0);
        Shuffle(list);
        return list;
    };
    EXPECT_EQ(seeded(), seeded());
}

TEST(ExtentionListsTest, ChainableAddAppendsAndReturnsTheSameList) {
    std::vector<std::string> list;
    // The "c" reaches `list` because ChainableAdd returns a reference to it; a returned copy would
    // lose it.
    ChainableAdd(ChainableAdd(list, "a"), "b").push_back("c");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ExtentionVectorsTest, ComponentReplacementAndScaling) {
    EXPECT_EQ(xy(Vec3(1, 2, 3)), Vec2(1, 2));
    EXPECT_EQ(WithX(Vec3(1, 2, 3), 9), Vec3(9, 2, 3));
    EXPECT_EQ(WithY(Vec3(1, 2, 3), 9), Vec3(1, 9, 3));
    EXPECT_EQ(WithZ(Vec3(1, 2, 3), 9), Vec3(1, 2, 9));
    EXPECT_EQ(WithX(Vec2(1, 2), 9), Vec2(9, 2));
    EXPECT_EQ(WithY(Vec2(1, 2), 9), Vec2(1, 9));
    EXPECT_EQ(WithZ(Vec2(1, 2), 9), Vec3(1, 2, 9));
    EXPECT_EQ(ScaledBy(Vec3(1, 2, 3), Vec3(2, -1, 0.5f)), Vec3(2, -2, 1.5f));
}

TEST(ExtentionVectorsTest, NearestPointsProjectOntoTheLine) {
    // The axis is first normalised to (0, 0, 1), along which the point reaches 2. Used as given,
    // (0, 0, 2) has a dot product of 4 with the point, and 4 times that axis is (0, 0, 8).
    ExpectVec(NearestPointOnAxis(Vec3(0, 0, 5), Vec3(3, 4, 2)), Vec3(0, 0, 2));
    // Told the axis is normalised, it is used as given.
    ExpectVec(NearestPointOnAxis(Vec3(0, 0, 2), Vec3(3, 4, 2), true), Vec3(0, 0, 8));
    // The arguments are the direction, the point and a point on the line. With a zero direction
    // there is nothing to project onto, and the line's own point comes back.
    ExpectVec(NearestPointOnLine(Vec3(1, 0, 0), Vec3(5, 3, 0), Vec3(0, 1, 0)), Vec3(5, 1, 0));
    ExpectVec(NearestPointOnLine(Vec3(0, 0, 0), Vec3(5, 3, 0), Vec3(0, 1, 0)), Vec3(0, 1, 0));
}

TEST(ExtentionVectorsTest, ClosestVectorPrefersElementZeroThenTheHighestIndexOnTies) {
    // Elements 0 and 1 are both at distance 1 and element 0 keeps its place. In `noZero` element 0
    // is farther away, at about 2.83, and index 2 beats index 1 at equal distance.
    EXPECT_EQ(GetClosestVector2From(Vec2(0, 0), {Vec2(1, 0), Vec2(0, 1), Vec2(2, 2)}), Vec2(1, 0));
    const std::vector<Vec2> noZero{Vec2(2, 2), Vec2(0, 1), Vec2(1, 0)};
    EXPECT_EQ(GetClosestVector2From(Vec2(0, 0), noZero), Vec2(1, 0));
    // Two at distance 1 and element 0 farther: the higher index wins.
    const std::vector<Vec2> ties{Vec2(3, 3), Vec2(0, -1), Vec2(-1, 0), Vec2(5, 5)};
    EXPECT_EQ(GetClosestVector2From(Vec2(0, 0), ties), Vec2(-1, 0));
    EXPECT_EQ(GetClosestVector2From(Vec2(7, 7), {Vec2(1, 1)}), Vec2(1, 1));
    try {
        GetClosestVector2From(Vec2(0, 0), {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The list of other vectors is empty");
    }
}

TEST(ExtentionVectorsTest, Vector3EqualsComparesTheSquaredDistance) {
    // 0.3 squared is 0.09, which is below 0.1 but not below 0.09. The comparison is strict, so
    // even identical vectors are unequal at a precision of 0.
    EXPECT_TRUE(Vector3Equals(Vec3(0, 0, 0), Vec3(0.3f, 0, 0), 0.1f));
    EXPECT_FALSE(Vector3Equals(Vec3(0, 0, 0), Vec3(0.3f, 0, 0), 0.09f));
    EXPECT_FALSE(Vector3Equals(Vec3(1, 1, 1), Vec3(1, 1, 1), 0.0f));
}

TEST(ExtentionVectorsTest, LerpsClampUnlessUnclamped) {
    ExpectVec(LerpV3(Vec3(0), Vec3(10, 20, -10), 0.5f), Vec3(5, 10, -5));
    ExpectVec(LerpV3(Vec3(0), Vec3(10, 20, -10), 1.5f), Vec3(10, 20, -10));
    ExpectVec(LerpV3(Vec3(0), Vec3(10, 20, -10), -1.0f), Vec3(0));
    ExpectVec(LerpUnclampedV3(Vec3(0), Vec3(10, 20, -10), 1.5f), Vec3(15, 30, -15));
    const engine::Color c = LerpRGBA({0, 0, 0, 0}, {1, 0.5f, 0.2f, 1}, 2.0f);
    EXPECT_EQ(c, (engine::Color{1, 0.5f, 0.2f, 1}));
    const engine::Color half = LerpRGBA({0, 0, 0, 0}, {1, 0.5f, 0.2f, 1}, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.25f);
}

TEST(ExtentionVectorsTest, LerpAnglesGoesTheShortWayAndUnclampedDoesNot) {
    // From 350 to 10 the short way is +20, so halfway is 360, which is not wrapped to 0. The
    // unclamped version takes the plain difference of -340 and lands on 180.
    ExpectVec(LerpAngles(Vec3(350, 0, 90), Vec3(10, 0, 270), 0.5f), Vec3(360, 0, 180));
    ExpectVec(LerpUnclampedAngles(Vec3(350, 0, 0), Vec3(10, 0, 0), 0.5f), Vec3(180, 0, 0));
    ExpectVec(LerpAngles(Vec3(10, 0, 0), Vec3(350, 0, 0), 0.25f), Vec3(5, 0, 0));
    // The factor 3 is clamped to 1: the short way from 10 to 350 is -20, which ends at -10, again
    // unwrapped.
    ExpectVec(LerpAngles(Vec3(10, 0, 0), Vec3(350, 0, 0), 3.0f), Vec3(-10, 0, 0));
}

TEST(ExtentionLayersTest, CompareLayerTestsTheBitOfTheLayerNumber) {
    const uint32_t mask = (1u << 0) | (1u << 8);
    EXPECT_EQ(mask, 257u);
    EXPECT_TRUE(CompareLayer(mask, 8));
    EXPECT_FALSE(CompareLayer(mask, 9));
    EXPECT_TRUE(CompareLayer(mask, 0));
    // Layer numbers count modulo 32, so 40 tests bit 8. A plain shift of a 32-bit value by 40
    // would be undefined in C++.
    EXPECT_TRUE(CompareLayer(mask, 40));
    EXPECT_TRUE(CompareLayer(1u << 31, 31));
}

// The body helpers accept a type that has just a `velocity` member, so no physics is needed here.
struct Body {
    Vec3 velocity{0.0f};
};

TEST(ExtentionBodiesTest, ChangeDirectionKeepsTheSpeedAndNormalizeVelocityKeepsTheDirection) {
    Body body{Vec3(3, 4, 0)};
    // The speed of (3, 4, 0) is 5. The new direction's own length of 2 does not count, so the
    // result is (0, 0, -5).
    ChangeDirection(body, Vec3(0, 0, -2));
    ExpectVec(body.velocity, Vec3(0, 0, -5));
    NormalizeVelocity(body, 2.0f);
    ExpectVec(body.velocity, Vec3(0, 0, -2));
    NormalizeVelocity(body);
    ExpectVec(body.velocity, Vec3(0, 0, -1));
}

TEST(ExtentionBodiesTest, ZeroVectorsLeaveABodyAtRest) {
    Body moving{Vec3(3, 4, 0)};
    ChangeDirection(moving, Vec3(0));
    ExpectVec(moving.velocity, Vec3(0));
    Body resting;
    NormalizeVelocity(resting, 5.0f);
    ExpectVec(resting.velocity, Vec3(0));
    // A speed of a millionth is treated as rest; normalised to a speed of 5 it would have become
    // (5, 0, 0).
    Body crawling{Vec3(0.000001f, 0, 0)};
    NormalizeVelocity(crawling, 5.0f);
    ExpectVec(crawling.velocity, Vec3(0));
}

// Two empty types, so that the component lookup has nothing but the type to tell them apart.
class Marker : public engine::Component {};
class Other : public engine::Component {};

class ExtentionSceneTest : public engine::TestWorld {};

TEST_F(ExtentionSceneTest, GetOrAddComponentAddsOnlyWhenMissing) {
    engine::GameObject& object = CreateObject("Thing");
    EXPECT_FALSE(HasComponent<Marker>(object));
    Marker& added = GetOrAddComponent<Marker>(object);
    EXPECT_TRUE(HasComponent<Marker>(object));
    EXPECT_FALSE(HasComponent<Other>(object));
    // The same address shows that the second call returned the existing component, and the count
    // of 1 that it added no other.
    EXPECT_EQ(&GetOrAddComponent<Marker>(object), &added);
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
}

TEST_F(ExtentionSceneTest, DestroyChildrenRemovesEveryChildButNotTheParent) {
    engine::GameObject& parent = CreateObject("Parent");
    for (const char* name : {"A", "B", "C"}) {
        CreateObject(name, &parent);
    }
    // Placed one level deeper, so its absence afterwards shows that whole subtrees go.
    CreateObject("Grandchild", GetWorld().Find("B"));
    DestroyChildren(parent.GetTransform());
    // The checks wait for one frame, so they do not require the children to be gone the moment
    // DestroyChildren returns.
    StepFrames(1);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    EXPECT_EQ(GetWorld().Find("Grandchild", true), nullptr);
    EXPECT_EQ(GetWorld().Find("Parent"), &parent);
}

TEST_F(ExtentionSceneTest, ResetTransformationZeroesWorldPositionAndLocalRotationAndScale) {
    engine::GameObject& parent = CreateObject("Parent");
    parent.GetTransform().SetPosition(Vec3(5, 0, 0));
    parent.GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
    engine::GameObject& child = CreateObject("Child", &parent);
    child.GetTransform().SetLocalPosition(Vec3(1, 2, 3));
    child.GetTransform().SetLocalEulerAngles(Vec3(10, 20, 30));
    child.GetTransform().SetLocalScale(Vec3(2));
    // The world position becomes zero, not the local one: the parent stands at x = 5 turned by 90
    // degrees about Y, so a local (0, 0, -5) points along world -X and cancels the 5. The rotation
    // is reset locally, so the child still carries the parent's turn.
    ResetTransformation(child.GetTransform());
    ExpectVec(child.GetTransform().Position(), Vec3(0));
    ExpectVec(child.GetTransform().LocalPosition(), Vec3(0, 0, -5));
    EXPECT_EQ(child.GetTransform().LocalRotation(), engine::QuatIdentity());
    EXPECT_EQ(child.GetTransform().LocalScale(), Vec3(1));
}

TEST(ExtentionTextTest, TruncateCutsToTheLengthInTextUnits) {
    // The strings are UTF-8 bytes, but the length counts UTF-16 units. "a" plus a four-byte
    // character is 1 + 2 = 3 units, so a limit of 2 falls inside the character and leaves just
    // "a". The stray bytes are kept in a literal apart from "ab", because a and b are hex digits
    // and would be read as part of the escape.
    const std::tuple<std::string, int32_t, std::string> cases[] = {
        {"abcdef", 3, "abc"},
        {"abcdef", 6, "abcdef"},
        {"abcdef", 60, "abcdef"},
        {"abcdef", 0, ""},
        {"", 2, ""},
        // One unit per letter however many bytes it takes.
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2, "\xE2\x82\xAC\xE2\x82\xAC"},
        // A character beyond the basic plane takes two units and is never cut in half.
        {"a\xF0\x9F\x8F\x8D", 2, "a"},
        {"a\xF0\x9F\x8F\x8D", 3, "a\xF0\x9F\x8F\x8D"},
        // A stray byte counts as one unit.
        {"\xFF\xFE"
         "ab",
         3,
         "\xFF\xFE"
         "a"},
    };
    for (const auto& [value, maxLength, expected] : cases) {
        SCOPED_TRACE(value + " / " + std::to_string(maxLength));
        EXPECT_EQ(Truncate(value, maxLength), expected);
    }
}

TEST(ExtentionTextTest, NegativeLengthIsLoggedAndKeepsTheText) {
    engine::LogCapture log;
    EXPECT_EQ(Truncate("abc", -1), "abc");
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
