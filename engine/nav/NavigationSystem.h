#pragma once

#include "engine/core/World.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class NavMeshAgent;

// The scene's navigation: builds the walkable mesh from the active NavMeshSurface components (again whenever
// one is switched on or off), keeps a crowd with one agent per active NavMeshAgent, and steps it once per
// physics step, placing each agent's object afterwards.
class NavigationSystem : public WorldSystem {
public:
    // Builds slower than this are cached when a cache is set.
    static constexpr double CACHE_AFTER_MILLISECONDS = 100.0;

    explicit NavigationSystem(World& world) : world_(world) {}

    void RunPhase(FramePhase phase) override;

    // Rebuilds the mesh with these settings before the next navigation step.
    void SetBuildSettings(const NavBuildSettings& settings);
    const NavBuildSettings& BuildSettings() const { return settings_; }
    // Meshes that take longer than the threshold to build are kept under dataFolder, keyed by the text of
    // the scene file they were built for, and loaded from there next time.
    void SetCache(std::filesystem::path dataFolder, std::string_view sceneText);
    void SetCacheThreshold(double milliseconds) { cacheThreshold_ = milliseconds; }

    // Builds (or loads) the mesh now if surfaces or settings changed since the last build.
    void EnsureBuilt();
    // Null when the scene has nothing walkable.
    NavMesh* Mesh();
    double LastBuildMilliseconds() const { return lastBuildMilliseconds_; }
    bool LastMeshFromCache() const { return lastFromCache_; }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    void SurfacesChanged() { dirty_ = true; }
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    void Rebuild();
    std::unique_ptr<NavMesh> MakeMesh(const NavGeometry& geometry);
    void AddToCrowd(NavMeshAgent& agent);
    void Step(float dt);

    World& world_;
    NavBuildSettings settings_;
    std::optional<NavMeshCache> cache_;
    double cacheThreshold_ = CACHE_AFTER_MILLISECONDS;
    bool dirty_ = true;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    double lastBuildMilliseconds_ = 0.0;
    bool lastFromCache_ = false;
};

} // namespace engine
