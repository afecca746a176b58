#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <memory>

namespace engine {

struct NavBuildResult {
    // Null when the geometry holds nothing walkable or the settings are unusable; the reason is logged.
    std::unique_ptr<NavMesh> mesh;
    double milliseconds = 0.0;
};

// Voxelises walkable boxes with Recast, carves out obstacles and agent clearance, and makes one Detour tile.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavBuildSettings settings = {});

    NavBuildResult Build(const NavGeometry& geometry) const;

    const NavBuildSettings& Settings() const { return settings_; }

private:
    NavBuildSettings settings_;
};

} // namespace engine
