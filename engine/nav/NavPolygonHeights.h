#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cstdint>
#include <vector>

namespace engine {

// Heights over a walkable mesh's polygons exactly as Detour's look-up gives them, found with less work: each
// polygon's detail triangles are sorted into a small grid over its footprint, so a look-up tries only the
// triangles near the point, in Detour's order (the same triangle answers); a level polygon needs none. Detour
// tries every triangle of the polygon, which made the height the dearest part of an agent's move. For a mesh
// whose tiles no longer change.
class NavPolygonHeights {
public:
    explicit NavPolygonHeights(const dtNavMesh& mesh);

    // Leaves in height what dtNavMeshQuery::getPolyHeight(ref, pos, &height) leaves there.
    void Height(dtPolyRef ref, const float* pos, float& height, const dtNavMeshQuery& query) const;

private:
    struct Polygon {
        // The height of every corner and detail vertex when they are all the same, NaN otherwise.
        float level = 0.0f;
        float minX = 0.0f;
        float minZ = 0.0f;
        float cellSize = 1.0f;
        int columns = 1;
        int rows = 1;
        // The triangles of cell c are triangles_[cells_[first + c]] up to triangles_[cells_[first + c + 1]].
        std::uint32_t firstCell = 0;
    };

    void Index(const dtMeshTile& tile, int index, Polygon& polygon);

    const dtNavMesh& mesh_;
    // Per tile index, per polygon.
    std::vector<std::vector<Polygon>> polygons_;
    std::vector<std::uint32_t> cells_;
    std::vector<std::uint8_t> triangles_;
};

} // namespace engine
