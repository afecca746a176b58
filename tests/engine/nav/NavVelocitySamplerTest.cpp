/*
 * Runs NavVelocitySampler side by side with Detour's obstacle avoidance query and demands the same
 * bytes from both. Each trial makes up an agent with random circles and segments, hands the
 * identical obstacles to both in the same order, and compares the chosen velocities. Both objects
 * are reused across trials, so they must be reset before obstacles are added. The parameters reach
 * Detour with each sampling call but reach our sampler once, through its constructor.
 */
#include "engine/nav/NavVelocitySampler.h"

#include "engine/nav/NavSteering.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace engine {
namespace {

struct Settings {
    const char* name;
    dtObstacleAvoidanceParams params;
};

// The crowd's own settings with another pattern.
dtObstacleAvoidanceParams Pattern(unsigned char divisions, unsigned char rings, unsigned char depth) {
    // Starts from a copy, so the weights and other fields stay those of the crowd and only the
    // sampling pattern differs.
    dtObstacleAvoidanceParams p = NavSteering::AVOIDANCE;
    p.adaptiveDivs = divisions;
    p.adaptiveRings = rings;
    p.adaptiveDepth = depth;
    return p;
}

// Random crowds around an agent: neighbours near and far, overlapping it or standing on its very spot, walls
// across its way or touching it, no obstacle at all. The chosen velocity must be Detour's to the bit, or the
// crowd would walk otherwise than it did.
TEST(NavVelocitySamplerTest, ChoosesDetoursOwnVelocity) {
    const Settings settings[] = {
        {"the crowd's", NavSteering::AVOIDANCE},
        {"finer and deeper", Pattern(9, 3, 5)},
        {"one ring", Pattern(5, 1, 1)},
    };
    // The fixed seed repeats the same sequence on every run. All draws share this one generator,
    // so adding or removing a draw changes every later trial.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto around = [&](float range) { return (unit(random) * 2.0f - 1.0f) * range; };
    for (const Settings& s : settings) {
        SCOPED_TRACE(s.name);
        dtObstacleAvoidanceQuery* detour = dtAllocObstacleAvoidanceQuery();
        // Both sides get the same capacities, so neither can run out of room for an obstacle the
        // other keeps.
        ASSERT_TRUE(detour->init(NavVelocitySampler::MAX_CIRCLES, NavVelocitySampler::MAX_SEGMENTS));
        NavVelocitySampler ours(s.params);
        int steered = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            SCOPED_TRACE(trial);
            const float pos[3] = {around(20.0f), around(0.2f), around(20.0f)};
            const float radius = 0.2f + unit(random) * 0.4f;
            // Every fiftieth trial, 80 of the 4000, has an agent with no speed at all.
            const float speed = trial % 50 == 0 ? 0.0f : 0.1f + unit(random) * 6.0f;
            float desired[3] = {around(1.0f), 0.0f, around(1.0f)};
            const float length = std::hypot(desired[0], desired[2]);
            // Scales the random direction to the chosen speed: (0.3, 0.4) has length 0.5, so at
            // speed 2 it becomes (1.2, 1.6). The length is taken before the loop because the loop
            // overwrites the values it came from.
            for (float* v : {&desired[0], &desired[2]}) {
                *v = length > 0.0f ? *v * speed / length : 0.0f;
            }
            const float vel[3] = {desired[0] + around(1.0f), 0.0f, desired[2] + around(1.0f)};
            detour->reset();
            ours.Reset();
            const int circles = static_cast<int>(random() % (NavVelocitySampler::MAX_CIRCLES + 1));
            for (int i = 0; i < circles; ++i) {
                const bool onTop = random() % 40 == 0;
                const float p[3] = {pos[0] + (onTop ? 0.0f : around(5.0f)), pos[1] + around(0.3f),
                                    pos[2] + (onTop ? 0.0f : around(5.0f))};
                const float v[3] = {around(2.0f), 0.0f, around(2.0f)};
                const float dv[3] = {around(2.0f), 0.0f, around(2.0f)};
                const float r = 0.2f + unit(random) * 0.4f;
                detour->addCircle(p, r, v, dv);
                ours.AddCircle(p, r, v, dv);
            }
            const int segments = static_cast<int>(random() % (NavVelocitySampler::MAX_SEGMENTS + 1));
            for (int i = 0; i < segments; ++i) {
                float p[3] = {pos[0] + around(4.0f), pos[1], pos[2] + around(4.0f)};
                float q[3] = {p[0] + around(3.0f), pos[1], p[2] + around(3.0f)};
                if (random() % 10 == 0) {
                    // A wall through the agent's very position.
                    for (int k : {0, 2}) {
                        // Mirrors p through the agent, which puts the agent at the segment's
                        // midpoint: with pos 1 and p 3, q becomes -1.
                        q[k] = pos[k] + (pos[k] - p[k]);
                    }
                }
                detour->addSegment(p, q);
                ours.AddSegment(p, q);
            }
            float expected[3] = {};
            // Starts from other values than expected does, so a component that Sample leaves
            // unwritten shows up as a mismatch, y included.
            float got[3] = {1.0f, 1.0f, 1.0f};
            detour->sampleVelocityAdaptive(pos, radius, speed, vel, desired, expected, &s.params);
            ours.Sample(pos, radius, speed, vel, desired, got);
            // Comparing bytes is stricter than ==, which would let 0.0 and -0.0 pass as equal.
            ASSERT_EQ(std::memcmp(expected, got, sizeof(expected)), 0)
                << "(" << expected[0] << ", " << expected[2] << ") vs (" << got[0] << ", " << got[2] << ")";
            steered += expected[0] != desired[0] || expected[2] != desired[2];
        }
        // The obstacles mattered: most choices were not simply the desired velocity.
        EXPECT_GT(steered, 2000);
        dtFreeObstacleAvoidanceQuery(detour);
    }
}

} // namespace
} // namespace engine
