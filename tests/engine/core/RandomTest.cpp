/*
 * Checks the random generator's bounds, spread and repeatability. The statistical tests draw many
 * numbers from a fixed seed, so they give the same outcome on each run, and their tolerances are
 * wide enough that a sound generator passes. Edge tests cover empty, reversed and full-width
 * integer ranges. The last test ties the world's own generator to the fixture's seed.
 */
#include "engine/core/Random.h"

#include "tests/support/TestWorld.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

constexpr int DRAWS = 100000;

TEST(RandomTest, ValueStaysInsideZeroToOne) {
    Random random(TestWorld::SEED);
    // Both start at the opposite end, so the first draw replaces them and they close in on the
    // true extremes.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // 100,000 uniform draws leave gaps of about 1e-5 at the ends; 1e-3 is far beyond chance.
    EXPECT_LT(low, 1e-3f);
    EXPECT_GT(high, 1.0f - 1e-3f);
}

// Half open: min can be drawn, max can't.
struct IntRange {
    int min;
    int max;
};

TEST(RandomTest, IntegerRangeNeverReturnsMaxAndCoversEveryValue) {
    // {7, 8} holds a single value, and the ranges with negative bounds would expose rounding
    // towards zero, which makes the values near 0 too frequent.
    const IntRange cases[] = {{0, 2}, {0, 10}, {-5, 5}, {7, 8}, {-3, -1}};
    Random random(TestWorld::SEED);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::vector<int> counts(static_cast<size_t>(c.max - c.min), 0);
        for (int i = 0; i < DRAWS; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[static_cast<size_t>(v - c.min)];
        }
        // Each bucket's count has a standard deviation below sqrt(DRAWS / n); 6 of them is no accident.
        const double expected = static_cast<double>(DRAWS) / static_cast<double>(counts.size());
        // For {0, 10}, 10,000 hits are expected per value, give or take 600.
        for (int n : counts) {
            EXPECT_NEAR(n, expected, 6.0 * std::sqrt(expected));
        }
    }
}

TEST(RandomTest, EmptyIntegerRangeReturnsMin) {
    Random random(TestWorld::SEED);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range counts as empty too and gives the first argument.
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Range(INT_MIN, INT_MIN), INT_MIN);
}

TEST(RandomTest, WidestIntegerRangeDoesNotOverflow) {
    Random random(TestWorld::SEED);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, doesn't fit in an int, so max - min must not be computed in that
        // type.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysInsideItsBounds) {
    Random random(TestWorld::SEED);
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        // Unlike the integer overload, the float one may return its upper bound.
        ASSERT_LE(v, 4.0f);
    }
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(TestWorld::SEED);
    // Starts from another seed, so the match below shows that Seed replaces the whole state.
    Random b(99);
    b.Seed(TestWorld::SEED);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.Value(), b.Value());
        // Mixing both kinds of draw checks that they advance the state equally in the two
        // generators.
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
    Random c(TestWorld::SEED + 1);
    a.Seed(TestWorld::SEED);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += a.Range(0, 1000) == c.Range(0, 1000);
    }
    // Chance alone gives about 0.1 matches in 100 draws from 1000 values.
    EXPECT_LT(same, 10);
}

using WorldRandomTest = TestWorld;

TEST_F(WorldRandomTest, FixtureSeedsTheWorldsGenerator) {
    Random expected(SEED);
    for (int i = 0; i < 10; ++i) {
        // This holds only while nothing has drawn from the world's generator before the test body
        // runs.
        EXPECT_EQ(GetWorld().GetRandom().Range(0, 1 << 30), expected.Range(0, 1 << 30));
    }
}

} // namespace
} // namespace engine
