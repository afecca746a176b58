/*
 * Stores built navigation meshes on disk and finds them again by file name alone. Load and Save
 * both get the name from FileFor, which joins the scene hash to a hash of geometry and settings,
 * so a change in either simply leads to a different file.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

#include <fmt/format.h>
#include <system_error>

namespace engine {

namespace {

constexpr const char* FOLDER = "navmesh";

// A setting or box property that affects the mesh has to be added here, or a change to it would
// still find the old file.
std::uint64_t GeometryHash(const NavGeometry& geometry, const NavBuildSettings& settings) {
    NavHash hash;
    hash.Add(settings.cellSize).Add(settings.cellHeight).Add(settings.agentRadius).Add(settings.agentHeight);
    hash.Add(settings.agentMaxClimb).Add(settings.agentMaxSlope);
    for (const auto* boxes : {&geometry.walkables, &geometry.obstacles}) {
        // The count separates the lists: without it, floor A with obstacle B would feed the same
        // values as two floors A and B.
        hash.Add(boxes->size());
        for (const NavBox& box : *boxes) {
            hash.Add(box.center).Add(box.halfExtents).Add(box.rotation);
        }
    }
    return hash.Value();
}

} // namespace

NavMeshCache::NavMeshCache(std::filesystem::path dataFolder, std::string_view sceneText)
    : folder_(std::move(dataFolder) / FOLDER), sceneHash_(NavHash().Add(sceneText).Value()) {}

// Zero-padded to a fixed width: a hash of 0xab gives 00000000000000ab-.
std::string NavMeshCache::ScenePrefix() const {
    return fmt::format("{:016x}-", sceneHash_);
}

std::filesystem::path NavMeshCache::FileFor(const NavGeometry& geometry,
                                            const NavBuildSettings& settings) const {
    return folder_ / fmt::format("{}{:016x}.bin", ScenePrefix(), GeometryHash(geometry, settings));
}

std::unique_ptr<NavMesh> NavMeshCache::Load(const NavGeometry& geometry,
                                            const NavBuildSettings& settings) const {
    return NavMesh::LoadFromFile(FileFor(geometry, settings));
}

bool NavMeshCache::Save(const NavMesh& mesh, const NavGeometry& geometry,
                        const NavBuildSettings& settings) const {
    const std::filesystem::path file = FileFor(geometry, settings);
    if (!mesh.SaveToFile(file)) {
        return false;
    }
    // Old files go only after the new one is written. Cleanup is best effort: errors end or skip
    // it, and Save still succeeds.
    std::error_code error;
    std::filesystem::directory_iterator it(folder_, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->path() != file && it->path().filename().string().starts_with(ScenePrefix())) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
    Log().debug("navmesh: cached at {}", file.string());
    return true;
}

} // namespace engine
