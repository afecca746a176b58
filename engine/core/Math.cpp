#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float DEG = 3.14159265358979323846f / 180.0f;

float Normalise360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // fmod of a tiny negative can round up to exactly 360.
    return a >= 360.0f ? 0.0f : a;
}
} // namespace

Quat QuatIdentity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * DEG, glm::normalize(axis));
}

Quat FromEuler(const Vec3& d) {
    return AngleAxis(d.y, VEC_UP) * AngleAxis(d.x, VEC_RIGHT) * AngleAxis(d.z, VEC_FORWARD);
}

Vec3 ToEuler(const Quat& q) {
    // With R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z. glm matrices are column-major (m[col][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int row, int col) { return m[col][row]; };
    // |cos x| from the two entries that carry it; atan2 keeps the pitch exact near ±90 where asin does not.
    const float cx = std::sqrt(r(0, 2) * r(0, 2) + r(2, 2) * r(2, 2));
    const float x = std::atan2(-r(1, 2), cx);
    float y = 0.0f;
    float z = 0.0f;
    if (cx > 1e-4f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-r(2, 0), r(0, 0));
    }
    return {Normalise360(x / DEG), Normalise360(y / DEG), Normalise360(z / DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) {
        return QuatIdentity();
    }
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward is parallel to up: any perpendicular right will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? VEC_FORWARD : VEC_RIGHT, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f); // columns: the rotated X, Y and Z axes
    return glm::normalize(glm::quat_cast(basis));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation: acos of a dot product near 1 cannot resolve below 0.04 degrees.
    const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)) / DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle < 1e-4f) {
        return to;
    }
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) {
        return target;
    }
    return current + d / len * maxDistance;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace engine
