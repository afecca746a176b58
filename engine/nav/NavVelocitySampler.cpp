/*
 * Picks the velocity with which an agent best avoids nearby circles and walls, by scoring a spread
 * of candidates. The caller empties the sampler with Reset, adds obstacles, then calls Sample,
 * which first has Prepare work out the terms that depend on the agent but not on the candidate.
 * Sample lays a ring pattern around a starting velocity, asks Penalty for a score at each point,
 * and repeats with a smaller pattern around the winner. The obstacle arrays and invMaxSpeed_ are
 * shared between these steps, so one sampler serves one agent at a time.
 */
#include "engine/nav/NavVelocitySampler.h"

#include <DetourCommon.h>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Every constant and every step below is Detour's own, in its order, so the chosen velocity is the same to
// the bit (a test compares the two on random crowds).
constexpr float PI = 3.14159265f;
constexpr float MIN_SIDE_AREA = 0.01f;
constexpr float TOUCH_DISTANCE = 0.01f;
constexpr float MIN_SWEEP_SPEED = 0.0001f;
constexpr float MIN_RAY_DETERMINANT = 1e-6f;
constexpr float SPEED_SLACK = 0.001f;
constexpr float MIN_TOI = 0.1f;

} // namespace

// The clamps keep the pattern within the array in Sample, which is sized for Detour's maxima. With
// 7 divisions a turn is 2 * PI / 7, about 51.4 degrees. The horizon is a divisor, so it must not
// be zero.
NavVelocitySampler::NavVelocitySampler(const dtObstacleAvoidanceParams& params) : params_(params) {
    divisions_ = dtClamp(static_cast<int>(params_.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    rings_ = dtClamp(static_cast<int>(params_.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    const float turn = (1.0f / static_cast<float>(divisions_)) * PI * 2;
    cosTurn_ = cosf(turn);
    sinTurn_ = sinf(turn);
    cosHalfTurn_ = cosf(turn * 0.5f);
    sinHalfTurn_ = sinf(turn * 0.5f);
    invHorizon_ = 1.0f / params_.horizTime;
}

void NavVelocitySampler::AddCircle(const float* pos, float radius, const float* vel,
                                   const float* desiredVel) {
    if (circleCount_ >= MAX_CIRCLES) {
        return;
    }
    Circle& circle = circles_[circleCount_++];
    dtVcopy(circle.p, pos);
    circle.radius = radius;
    dtVcopy(circle.vel, vel);
    dtVcopy(circle.desiredVel, desiredVel);
}

// The order of p and q matters: it sets which way the normal points, and so which way counts as
// leaving a touched wall.
void NavVelocitySampler::AddSegment(const float* p, const float* q) {
    if (segmentCount_ >= MAX_SEGMENTS) {
        return;
    }
    Segment& segment = segments_[segmentCount_++];
    dtVcopy(segment.p, p);
    dtVcopy(segment.q, q);
}

void NavVelocitySampler::Prepare(const float* pos, float radius, const float* desiredVel) {
    for (int i = 0; i < circleCount_; ++i) {
        Circle& circle = circles_[i];
        const float origin[3] = {0, 0, 0};
        float dv[3];
        dtVsub(circle.dp, circle.p, pos);
        dtVnormalize(circle.dp);
        dtVsub(dv, circle.desiredVel, desiredVel);
        const float area = dtTriArea2D(origin, circle.dp, dv);
        circle.np[1] = 0.0f;
        // np marks the side to be penalised, the one the circle wants to drift to relative to the
        // agent: for a circle along +x drifting to +z, np is +z. Two agents meeting head on have
        // an area of 0 and land here as well. Their dp are opposite, so their np are too, and they
        // part to different sides.
        if (area < MIN_SIDE_AREA) {
            circle.np[0] = -circle.dp[2];
            circle.np[2] = circle.dp[0];
        } else {
            circle.np[0] = circle.dp[2];
            circle.np[2] = -circle.dp[0];
        }
        dtVsub(circle.s, circle.p, pos);
        const float reach = radius + circle.radius;
        // Negative when the two already overlap, which puts the roots in Penalty on either side of
        // zero.
        circle.c = dtVdot2D(circle.s, circle.s) - reach * reach;
    }
    for (int i = 0; i < segmentCount_; ++i) {
        Segment& segment = segments_[i];
        float t = 0.0f;
        segment.touch = dtDistancePtSegSqr2D(pos, segment.p, segment.q, t) < dtSqr(TOUCH_DISTANCE);
        dtVsub(segment.v, segment.q, segment.p);
        dtVsub(segment.w, pos, segment.p);
        segment.normal[0] = -segment.v[2];
        segment.normal[1] = 0.0f;
        segment.normal[2] = segment.v[0];
    }
}

// Lower is better. Returning minPenalty unchanged means the candidate cannot win, as Sample
// accepts only a strictly lower value. Prepare must have run and invMaxSpeed_ must be set for this
// agent first.
float NavVelocitySampler::Penalty(const float* candidate, const float* vel, const float* desiredVel,
                                  float minPenalty) const {
    // Straying from the desired and the current velocity.
    const float desiredPenalty = params_.weightDesVel * (dtVdist2D(candidate, desiredVel) * invMaxSpeed_);
    const float currentPenalty = params_.weightCurVel * (dtVdist2D(candidate, vel) * invMaxSpeed_);
    // A hit sooner than this could not beat the best penalty so far.
    const float left = minPenalty - desiredPenalty - currentPenalty;
    // The hit time whose penalty would use up all that is left. With weightToi 2.5, a horizon of
    // 2.5 s and 5 left, it is (0.5 - 0.1) * 2.5 = 1 s. With 2 left it is 2.875 s, past the
    // horizon, so the candidate is dropped before any obstacle is looked at.
    const float threshold = (params_.weightToi / left - 0.1f) * params_.horizTime;
    if (threshold - params_.horizTime > -FLT_EPSILON) {
        return minPenalty;
    }
    float tmin = params_.horizTime;
    float side = 0;
    int sides = 0;
    for (int i = 0; i < circleCount_; ++i) {
        const Circle& circle = circles_[i];
        // Reciprocal velocity: each side takes half the avoiding.
        float vab[3];
        dtVscale(vab, candidate, 2);
        dtVsub(vab, vab, vel);
        dtVsub(vab, vab, circle.vel);
        side +=
            dtClamp(dtMin(dtVdot2D(circle.dp, vab) * 0.5f + 0.5f, dtVdot2D(circle.np, vab) * 2), 0.0f, 1.0f);
        sides++;
        // Sweep of the agent's circle against the obstacle's.
        float a = dtVdot2D(vab, vab);
        if (a < MIN_SWEEP_SPEED) {
            continue;
        }
        // Solves a*t*t - 2*b*t + c = 0 for the times at which the circles touch. A circle 5 m
        // ahead, with a reach of 1 and a closing speed of 2, has c = 24, a = 4, b = 10 and d = 4,
        // so contact begins at (10 - 2) / 4 = 2 s.
        const float b = dtVdot2D(vab, circle.s);
        const float d = b * b - a * circle.c;
        if (d < 0.0f) {
            continue;
        }
        a = 1.0f / a;
        const float rd = dtMathSqrtf(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;
        // Overlapping: avoid the more.
        if (htmin < 0.0f && htmax > 0.0f) {
            htmin = -htmin * 0.5f;
        }
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < threshold) {
                return minPenalty;
            }
        }
    }
    for (int i = 0; i < segmentCount_; ++i) {
        const Segment& segment = segments_[i];
        float htmin = 0;
        if (segment.touch) {
            // Right at the wall: moving away is free, anything else hits at once.
            if (dtVdot2D(segment.normal, candidate) < 0.0f) {
                continue;
            }
            htmin = 0.0f;
        } else {
            float d = dtVperp2D(candidate, segment.v);
            if (dtMathFabsf(d) < MIN_RAY_DETERMINANT) {
                continue;
            }
            d = 1.0f / d;
            // The time along one second of the candidate's movement: below 0 the wall lies behind,
            // above 1 it is not reached. In the same way s is the place along the wall, which must
            // fall between its ends.
            htmin = dtVperp2D(segment.v, segment.w) * d;
            if (htmin < 0 || htmin > 1) {
                continue;
            }
            const float s = dtVperp2D(candidate, segment.w) * d;
            if (s < 0 || s > 1) {
                continue;
            }
        }
        // Walls count half as near.
        htmin *= 2.0f;
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < threshold) {
                return minPenalty;
            }
        }
    }
    if (sides) {
        side /= sides;
    }
    const float sidePenalty = params_.weightSide * side;
    // MIN_TOI keeps this finite: with a weight of 2.5 an immediate hit costs 25, and no hit within
    // the horizon about 2.27.
    const float toiPenalty = params_.weightToi * (1.0f / (MIN_TOI + tmin * invHorizon_));
    return desiredPenalty + currentPenalty + sidePenalty + toiPenalty;
}

void NavVelocitySampler::Sample(const float* pos, float radius, float maxSpeed, const float* vel,
                                const float* desiredVel, float* newVel) {
    Prepare(pos, radius, desiredVel);
    invMaxSpeed_ = maxSpeed > 0 ? 1.0f / maxSpeed : FLT_MAX;
    // Cleared before desiredVel and vel are read below, so newVel must not share an array with
    // either.
    dtVset(newVel, 0, 0, 0);

    // The pattern: the middle, then rings of points around it turned from the desired direction.
    const int divisions = divisions_;
    const int rings = rings_;
    float pattern[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
    int count = 0;
    // The desired direction, and turned by half a step.
    float direction[6];
    dtVcopy(direction, desiredVel);
    const float length = dtMathSqrtf(direction[0] * direction[0] + direction[2] * direction[2]);
    if (length != 0) {
        const float scale = 1.0f / length;
        direction[0] *= scale;
        direction[2] *= scale;
    }
    direction[3] = direction[0] * cosHalfTurn_ - direction[2] * sinHalfTurn_;
    direction[4] = direction[1];
    direction[5] = direction[0] * sinHalfTurn_ + direction[2] * cosHalfTurn_;
    pattern[count * 2 + 0] = 0;
    pattern[count * 2 + 1] = 0;
    count++;
    for (int j = 0; j < rings; ++j) {
        // The outermost ring comes first: two rings have radii 1 and 0.5.
        const float r = static_cast<float>(rings - j) / static_cast<float>(rings);
        pattern[count * 2 + 0] = direction[(j % 2) * 3] * r;
        pattern[count * 2 + 1] = direction[(j % 2) * 3 + 2] * r;
        const float* right = pattern + count * 2;
        const float* left = right;
        count++;
        // Each pass turns the last pair one step further, one point to either side. For 7
        // divisions i is 1, 3 and 5, which makes 1 + 6 points; for 8 it takes the same values, and
        // the eighth point is added below.
        for (int i = 1; i < divisions - 1; i += 2) {
            pattern[count * 2 + 0] = right[0] * cosTurn_ + right[1] * sinTurn_;
            pattern[count * 2 + 1] = -right[0] * sinTurn_ + right[1] * cosTurn_;
            pattern[count * 2 + 2] = left[0] * cosTurn_ - left[1] * sinTurn_;
            pattern[count * 2 + 3] = left[0] * sinTurn_ + left[1] * cosTurn_;
            right = pattern + count * 2;
            left = right + 2;
            count += 2;
        }
        // The point opposite the desired direction closes an even ring. (Detour writes it one place too far
        // and samples an unset point instead, so only odd divisions choose as Detour does.)
        if ((divisions & 1) == 0) {
            pattern[count * 2 + 0] = left[0] * cosTurn_ - left[1] * sinTurn_;
            pattern[count * 2 + 1] = left[0] * sinTurn_ + left[1] * cosTurn_;
            count++;
        }
    }

    // Refine around the best sample, halving the spread each time.
    float spread = maxSpeed * (1.0f - params_.velBias);
    // With a desired and a maximum speed of 2 and a velBias of 0.5, the search starts at speed 1
    // with a spread of 1, so the first ring just reaches the full desired velocity.
    float best[3];
    dtVset(best, desiredVel[0] * params_.velBias, 0, desiredVel[2] * params_.velBias);
    for (int k = 0; k < static_cast<int>(params_.adaptiveDepth); ++k) {
        // Each round is judged afresh. The pattern's first point is its middle, so the last
        // round's winner competes again.
        float minPenalty = FLT_MAX;
        float chosen[3];
        dtVset(chosen, 0, 0, 0);
        for (int i = 0; i < count; ++i) {
            float candidate[3];
            candidate[0] = best[0] + pattern[i * 2 + 0] * spread;
            candidate[1] = 0;
            candidate[2] = best[2] + pattern[i * 2 + 1] * spread;
            // The slack lets a candidate at full speed through despite rounding.
            if (dtSqr(candidate[0]) + dtSqr(candidate[2]) > dtSqr(maxSpeed + SPEED_SLACK)) {
                continue;
            }
            const float penalty = Penalty(candidate, vel, desiredVel, minPenalty);
            if (penalty < minPenalty) {
                minPenalty = penalty;
                dtVcopy(chosen, candidate);
            }
        }
        dtVcopy(best, chosen);
        spread *= 0.5f;
    }
    dtVcopy(newVel, best);
}

} // namespace engine
