#pragma once

// Vector and rotation maths in the engine's frame: Y up, +Z forward, +X right, angles in degrees.
// Euler angles (x, y, z) compose as rotY(y) * rotX(x) * rotZ(z); a positive turn about Y takes +Z towards +X.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 VEC_FORWARD{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 VEC_RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 VEC_UP{0.0f, 1.0f, 0.0f};

Quat QuatIdentity();
Quat FromEuler(const Vec3& degrees);
// Angles in [0, 360) per axis, like a designer sees them.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +Z looks along forward with +Y as close to up as possible; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = VEC_UP);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);

// Shortest signed difference from a to b, in (-180, 180].
float DeltaAngle(float a, float b);
// Interpolates angles the short way round.
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float Clamp01(float v);

} // namespace engine
