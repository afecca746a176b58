/*
 * Works out which part of an image a partial fill shows: a rectangle for straight fills, a list of
 * points for radial ones. Both functions clamp the amount to 0..1 and count NaN as 0.
 * RadialFillFan walks the corners in clockwise order and asks EdgePoint only for its last point.
 */
#include "engine/render/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Where a ray from the centre at a clockwise angle from straight up leaves the rectangle (y grows downwards).
Vec2 EdgePoint(Vec2 centre, Vec2 half, float radians) {
    const Vec2 direction{std::sin(radians), -std::cos(radians)};
    // INFINITY takes an axis the ray hardly moves along out of the std::min below: straight up, ty
    // alone decides.
    const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : INFINITY;
    const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : INFINITY;
    return centre + direction * std::min(tx, ty);
}

} // namespace

UiRect FillRect(const UiRect& rect, FillMethod method, float amount) {
    const float t = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    switch (method) {
    case FillMethod::Horizontal:
        return {rect.min, {rect.size.x * t, rect.size.y}};
    case FillMethod::Vertical:
        // The bottom edge stays put: 100 high at 0.25 starts 75 below the top and is 25 high.
        return {{rect.min.x, rect.min.y + rect.size.y * (1.0f - t)}, {rect.size.x, rect.size.y * t}};
    default:
        return rect;
    }
}

std::vector<Vec2> RadialFillFan(const UiRect& rect, float amount) {
    const float t = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return {};
    }
    constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
    const Vec2 centre = rect.Center();
    const Vec2 half = rect.size * 0.5f;
    const float end = t * TURN;
    // The corners, clockwise from the top right, at their angles from straight up.
    const float right = std::atan2(half.x, half.y);
    const float corners[] = {right, TURN * 0.5f - right, TURN * 0.5f + right, TURN - right};
    const Vec2 cornerPoints[] = {rect.min + Vec2(rect.size.x, 0.0f), rect.Max(),
                                 rect.min + Vec2(0.0f, rect.size.y), rect.min};
    std::vector<Vec2> fan{centre, {centre.x, rect.min.y}};
    // Only corners strictly before the end join the fan. A square at 0.5 ends at 180 degrees, so
    // those at 45 and 135 do, and the last point is the bottom middle.
    for (size_t i = 0; i < 4 && corners[i] < end; ++i) {
        fan.push_back(cornerPoints[i]);
    }
    fan.push_back(EdgePoint(centre, half, end));
    return fan;
}

} // namespace engine
