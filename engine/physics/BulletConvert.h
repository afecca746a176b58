#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// glm and Bullet agree on axes; only the quaternion's component order differs (glm stores w first).
class BulletConvert {
public:
    static btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
    static glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
    static btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
    static btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
        return btTransform(ToBt(rotation), ToBt(position));
    }
};

} // namespace engine
