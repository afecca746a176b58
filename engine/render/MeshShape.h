#pragma once

namespace engine {

// The primitive shapes a MeshRenderer draws, each of unit size around its object's origin: a 1 m cube, a
// cylinder and a sphere 1 m across (the cylinder 1 m tall), a capsule 1 m across and 2 m tall (the physics
// capsule's default), and a 1 m square plane facing up.
enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane };

} // namespace engine
