/*
 * Answers height queries on a navigation mesh faster than scanning all of a polygon's detail
 * triangles. The constructor lays a small grid over each polygon and lists the triangles near each
 * cell; Height finds the cell under a point and tests just that list. Triangles keep Detour's
 * order, so the first hit is the one Detour would give, and cases the grid does not cover go to
 * Detour itself. The index describes the tiles as they were at construction.
 */
#include "engine/nav/NavPolygonHeights.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// NaN compares unequal to everything, itself included, so the equality test in Height cannot match
// a polygon that is not level.
constexpr float NOT_LEVEL = std::numeric_limits<float>::quiet_NaN();
// A triangle counts in every cell within this many metres of its bounds: far more than the rounding of
// Detour's inside test, so a triangle left out of a cell can never be the one that answers there.
constexpr float CELL_MARGIN = 0.05f;
// Cells of a polygon's grid, per triangle.
constexpr float CELLS_PER_TRIANGLE = 0.5f;

// A detail triangle numbers the polygon's own corners first and its extra detail vertices after
// them: in a polygon of 5 corners, 4 is the last corner and 7 is detail vertex vertBase + 2.
const float* Corner(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& detail, unsigned char v) {
    return v < poly.vertCount ? &tile.verts[poly.verts[v] * 3]
                              : &tile.detailVerts[(detail.vertBase + (v - poly.vertCount)) * 3];
}

// Clamps to the grid, so a point slightly outside uses the nearest edge cell. The comparison is
// done in float, before a large value could overflow the conversion to int.
int CellOf(float at, float min, float size, int count) {
    const float cell = std::floor((at - min) / size);
    return cell < 0.0f ? 0 : cell >= static_cast<float>(count) ? count - 1 : static_cast<int>(cell);
}

} // namespace

NavPolygonHeights::NavPolygonHeights(const dtNavMesh& mesh) : mesh_(mesh) {
    // One slot per possible tile, so decoded tile indices can be used directly. Slots without
    // detail data stay empty, which sends Height to Detour.
    polygons_.resize(static_cast<size_t>(mesh.getMaxTiles()));
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile == nullptr || tile->header == nullptr || tile->detailMeshes == nullptr) {
            continue;
        }
        std::vector<Polygon>& polygons = polygons_[static_cast<size_t>(t)];
        polygons.resize(static_cast<size_t>(tile->header->polyCount));
        for (int p = 0; p < tile->header->polyCount; ++p) {
            Index(*tile, p, polygons[static_cast<size_t>(p)]);
        }
    }
}

// Fills in one polygon's bounds, level and grid, and appends its cells to the arrays shared by all
// polygons.
void NavPolygonHeights::Index(const dtMeshTile& tile, int index, Polygon& polygon) {
    const dtPoly& poly = tile.polys[index];
    const dtPolyDetail& detail = tile.detailMeshes[index];
    polygon.level = poly.getType() == DT_POLYTYPE_GROUND && poly.vertCount > 0
                        ? tile.verts[poly.verts[0] * 3 + 1]
                        : NOT_LEVEL;
    float maxX = -std::numeric_limits<float>::infinity();
    float maxZ = maxX;
    polygon.minX = polygon.minZ = std::numeric_limits<float>::infinity();
    const auto widen = [&](const float* v) {
        polygon.minX = std::min(polygon.minX, v[0]);
        polygon.minZ = std::min(polygon.minZ, v[2]);
        maxX = std::max(maxX, v[0]);
        maxZ = std::max(maxZ, v[2]);
        // One vertex at another height is enough to lose the level. Once it is NaN this test holds
        // for each later vertex, so it cannot come back.
        if (v[1] != polygon.level) {
            polygon.level = NOT_LEVEL;
        }
    };
    for (int i = 0; i < poly.vertCount; ++i) {
        widen(&tile.verts[poly.verts[i] * 3]);
    }
    for (unsigned int i = 0; i < detail.vertCount; ++i) {
        widen(&tile.detailVerts[(detail.vertBase + i) * 3]);
    }
    const float width = std::max(maxX - polygon.minX, 0.0f);
    const float depth = std::max(maxZ - polygon.minZ, 0.0f);
    const float cells = std::max(1.0f, CELLS_PER_TRIANGLE * static_cast<float>(detail.triCount));
    // The square root gives square cells of about the wanted number, the two quotients keep a thin
    // polygon from getting too many columns or rows, and the last term avoids dividing by zero.
    // For 8 x 2 metres and 8 triangles, 4 cells are wanted and the size is 2.
    polygon.cellSize = std::max({std::sqrt(width * depth / cells), width / cells, depth / cells, 1e-3f});
    // The extra column and row hold points on the far edge: 8 metres at size 2 gives 5 columns,
    // and 2 metres gives 2 rows.
    polygon.columns = static_cast<int>(width / polygon.cellSize) + 1;
    polygon.rows = static_cast<int>(depth / polygon.cellSize) + 1;

    // Each cell lists the triangles whose widened bounds overlap it, in Detour's order.
    const int cellCount = polygon.columns * polygon.rows;
    std::vector<std::vector<std::uint8_t>> lists(static_cast<size_t>(cellCount));
    for (unsigned int j = 0; j < detail.triCount; ++j) {
        const unsigned char* tri = &tile.detailTris[(detail.triBase + j) * 4];
        float lowX = std::numeric_limits<float>::infinity();
        float lowZ = lowX;
        float highX = -lowX;
        float highZ = -lowX;
        for (int k = 0; k < 3; ++k) {
            const float* v = Corner(tile, poly, detail, tri[k]);
            lowX = std::min(lowX, v[0]);
            lowZ = std::min(lowZ, v[2]);
            highX = std::max(highX, v[0]);
            highZ = std::max(highZ, v[2]);
        }
        const int x0 = CellOf(lowX - CELL_MARGIN, polygon.minX, polygon.cellSize, polygon.columns);
        const int x1 = CellOf(highX + CELL_MARGIN, polygon.minX, polygon.cellSize, polygon.columns);
        const int z0 = CellOf(lowZ - CELL_MARGIN, polygon.minZ, polygon.cellSize, polygon.rows);
        const int z1 = CellOf(highZ + CELL_MARGIN, polygon.minZ, polygon.cellSize, polygon.rows);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Detour keeps a polygon's triangle count in one byte, so the index fits.
                // Triangles are added in rising order, which Height relies on.
                lists[static_cast<size_t>(z * polygon.columns + x)].push_back(static_cast<std::uint8_t>(j));
            }
        }
    }
    // The lists are flattened: a cell's entry in cells_ is where its triangles start, and the next
    // entry is where they end.
    polygon.firstCell = static_cast<std::uint32_t>(cells_.size());
    for (const auto& list : lists) {
        cells_.push_back(static_cast<std::uint32_t>(triangles_.size()));
        triangles_.insert(triangles_.end(), list.begin(), list.end());
    }
    // The closing offset ends the last cell's range, so a grid of 10 cells takes 11 entries.
    // Without it that cell would have no end to read.
    cells_.push_back(static_cast<std::uint32_t>(triangles_.size()));
}

// The height is both input and output: a caller must set it beforehand, because several paths
// leave it as it is. The query has to be one on the same mesh, as it takes over where the index
// has no answer.
void NavPolygonHeights::Height(dtPolyRef ref, const float* pos, float& height,
                               const dtNavMeshQuery& query) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Detour leaves the height as it was for an unknown polygon or a point not on it.
    if (dtStatusFailed(mesh_.getTileAndPolyByRef(ref, &tile, &poly)) || !dtVisfinite2D(pos)) {
        return;
    }
    const unsigned int tileIndex = mesh_.decodePolyIdTile(ref);
    const unsigned int polyIndex = mesh_.decodePolyIdPoly(ref);
    if (poly->getType() != DT_POLYTYPE_GROUND || tileIndex >= polygons_.size() ||
        polyIndex >= polygons_[tileIndex].size()) {
        query.getPolyHeight(ref, pos, &height);
        return;
    }
    const Polygon& polygon = polygons_[tileIndex][polyIndex];
    // On a level polygon the answer is its height, or the height left as it was off the polygon.
    if (height == polygon.level) {
        return;
    }
    // The polygon stores vertex indices, while dtPointInPolygon wants the coordinates in one run.
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < poly->vertCount; ++i) {
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    }
    // Needed because CellOf would clamp a point outside the polygon into an edge cell, and the
    // fallback below should not be reached for it.
    if (!dtPointInPolygon(pos, verts, poly->vertCount)) {
        return;
    }
    const dtPolyDetail& detail = tile->detailMeshes[polyIndex];
    const int x = CellOf(pos[0], polygon.minX, polygon.cellSize, polygon.columns);
    const int z = CellOf(pos[2], polygon.minZ, polygon.cellSize, polygon.rows);
    const std::uint32_t cell = polygon.firstCell + static_cast<std::uint32_t>(z * polygon.columns + x);
    // Stops at the first triangle that contains the point, so the order of the list decides which
    // one answers on a shared edge.
    for (std::uint32_t i = cells_[cell]; i < cells_[cell + 1]; ++i) {
        const unsigned char* tri = &tile->detailTris[(detail.triBase + triangles_[i]) * 4];
        float h = 0.0f;
        if (dtClosestHeightPointTriangle(pos, Corner(*tile, *poly, detail, tri[0]),
                                         Corner(*tile, *poly, detail, tri[1]),
                                         Corner(*tile, *poly, detail, tri[2]), h)) {
            height = h;
            return;
        }
    }
    // On an edge between triangles (rounding): Detour's own answer, from the nearest detail edge.
    query.getPolyHeight(ref, pos, &height);
}

} // namespace engine
