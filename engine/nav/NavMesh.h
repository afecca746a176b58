#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

enum class NavPathStatus {
    Complete, // ends at the destination
    Partial,  // the destination cannot be reached; ends at the nearest point that can
    Invalid,  // the start or the destination is nowhere near the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // The start, every turn, and the end.
    std::vector<glm::vec3> corners;
};

// A built walkable mesh: one Detour tile, its queries, and its cacheable bytes.
class NavMesh {
public:
    // Boxes searched for the polygon under a point: first a near one, then a wide one for points far off the
    // mesh (a destination inside a large obstacle).
    static constexpr glm::vec3 SNAP_NEAR{2.0f, 2.0f, 2.0f};
    static constexpr glm::vec3 SNAP_FAR{25.0f, 2.0f, 25.0f};
    static constexpr std::uint16_t WALKABLE_FLAG = 1;

    // Null, with a log line, when the bytes are not one well-formed Detour tile.
    static std::unique_ptr<NavMesh> FromTileData(std::vector<unsigned char> tile);
    static std::unique_ptr<NavMesh> Deserialize(std::span<const unsigned char> bytes);
    // Null when the file is missing or damaged; a damaged file is logged and left for the caller to
    // overwrite.
    static std::unique_ptr<NavMesh> LoadFromFile(const std::filesystem::path& path);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The tile behind a small header with a format number and a checksum, so a damaged cache is noticed.
    std::vector<unsigned char> Serialize() const;
    // Written to a temporary file and renamed over the old one, so a crash never leaves half a cache.
    bool SaveToFile(const std::filesystem::path& path) const;

    // The nearest point on the mesh within maxDistance of point.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance);
    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to);

    // Nearest polygon to point (0 if none) and the nearest point on it, within SNAP_NEAR, or widening to
    // SNAP_FAR when asked (destinations may lie far off the mesh; placements may not).
    static dtPolyRef Snap(const dtNavMeshQuery& query, const glm::vec3& point, bool widen,
                          glm::vec3& snapped);

    const std::vector<unsigned char>& TileData() const { return tile_; }
    int PolygonCount() const;
    float AgentRadius() const;
    float AgentHeight() const;
    // Detour keeps its mesh non-const even for read-only queries.
    dtNavMesh* Detour() const { return mesh_; }
    const dtQueryFilter& Filter() const { return filter_; }

private:
    NavMesh(std::vector<unsigned char> tile, dtNavMesh* mesh, dtNavMeshQuery* query);

    const dtMeshHeader& Header() const;

    std::vector<unsigned char> tile_;
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    dtQueryFilter filter_;
};

} // namespace engine
