#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// Walkable meshes kept under the data folder, so that a scene whose mesh is slow to build loads it instead
// next time. A file is named by a hash of the scene file's text and a hash of the geometry and settings it
// was built from, so an edited scene or a changed agent never picks up a stale mesh.
class NavMeshCache {
public:
    NavMeshCache(std::filesystem::path dataFolder, std::string_view sceneText);

    std::filesystem::path FileFor(const NavGeometry& geometry, const NavBuildSettings& settings) const;
    // Null when nothing (usable) is cached for this scene, geometry and settings.
    std::unique_ptr<NavMesh> Load(const NavGeometry& geometry, const NavBuildSettings& settings) const;
    // Also removes this scene's meshes for other geometry, which can never be loaded again.
    bool Save(const NavMesh& mesh, const NavGeometry& geometry, const NavBuildSettings& settings) const;

private:
    std::string ScenePrefix() const;

    std::filesystem::path folder_;
    std::uint64_t sceneHash_;
};

} // namespace engine
