#pragma once

#include <DetourObstacleAvoidance.h>

namespace engine {

// Detour's adaptive velocity sampling for local avoidance, giving the very velocity that
// dtObstacleAvoidanceQuery::sampleVelocityAdaptive gives for the same obstacles, with less work per call: the
// sampling pattern's turn is worked out once, and what each obstacle contributes regardless of the sampled
// velocity once per call rather than once per sample.
class NavVelocitySampler {
public:
    static constexpr int MAX_CIRCLES = 6;
    static constexpr int MAX_SEGMENTS = 8;

    explicit NavVelocitySampler(const dtObstacleAvoidanceParams& params);

    void Reset() { circleCount_ = segmentCount_ = 0; }
    // Obstacles past the limits are left out, as Detour's query leaves them.
    void AddCircle(const float* pos, float radius, const float* vel, const float* desiredVel);
    void AddSegment(const float* p, const float* q);
    int CircleCount() const { return circleCount_; }
    int SegmentCount() const { return segmentCount_; }

    // The velocity of at most maxSpeed for an agent at pos, moving at vel and wanting desiredVel.
    void Sample(const float* pos, float radius, float maxSpeed, const float* vel, const float* desiredVel,
                float* newVel);

private:
    struct Circle {
        float p[3];
        float vel[3];
        float desiredVel[3];
        float radius;
        // Side choice, as Detour's query prepares it.
        float dp[3];
        float np[3];
        // From the agent to the circle, and that squared less the reach: the same for every sample.
        float s[3];
        float c;
    };
    struct Segment {
        float p[3];
        float q[3];
        bool touch;
        // The segment's direction and the agent's offset from its start, and the normal when touching.
        float v[3];
        float w[3];
        float normal[3];
    };

    void Prepare(const float* pos, float radius, const float* desiredVel);
    float Penalty(const float* candidate, const float* vel, const float* desiredVel, float minPenalty) const;

    dtObstacleAvoidanceParams params_;
    int divisions_ = 1;
    int rings_ = 1;
    // The turn between neighbouring points of a ring, and half of it (every other ring starts half a turn
    // on).
    float cosTurn_ = 1.0f;
    float sinTurn_ = 0.0f;
    float cosHalfTurn_ = 1.0f;
    float sinHalfTurn_ = 0.0f;
    float invHorizon_ = 1.0f;
    float invMaxSpeed_ = 1.0f;
    Circle circles_[MAX_CIRCLES];
    int circleCount_ = 0;
    Segment segments_[MAX_SEGMENTS];
    int segmentCount_ = 0;
};

} // namespace engine
