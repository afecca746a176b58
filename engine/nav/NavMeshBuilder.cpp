/*
 * Turns boxes marked as floor or obstacle into a single navigation mesh tile. Build filters out
 * invalid boxes, checks the settings and hands the rest to BuildTile, which gathers the boxes into
 * triangles, voxelises them, narrows the walkable area in stages and traces what is left into
 * polygons. Each stage reads what the one before it left behind, so their order matters. A stage
 * that fails is logged and gives a null mesh.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// Region sizes are side lengths in cells, squared in MakeConfig: 8 becomes a minimum area of 64
// cells, 20 a merge area of 400.
constexpr int REGION_MIN_SIZE = 8;
constexpr int REGION_MERGE_SIZE = 20;
// In world units, unlike the error limit below, which Recast takes in cells: at a cell size of
// 0.25 this becomes 48 cells.
constexpr float EDGE_MAX_LENGTH = 12.0f;
constexpr float EDGE_MAX_ERROR = 1.3f;
// This is also Detour's limit; with a larger value dtCreateNavMeshData would refuse the mesh.
constexpr int VERTS_PER_POLY = 6;
// The two detail values are multiples of the cell size and the cell height, scaled in MakeConfig.
constexpr float DETAIL_SAMPLE_DISTANCE = 6.0f;
constexpr float DETAIL_SAMPLE_MAX_ERROR = 1.0f;
// A larger grid would need hundreds of megabytes of spans; such a scene wants a coarser cell size.
constexpr long long MAX_GRID_CELLS = 4096LL * 4096LL;

// Each face of a box as four corner indices (bit 0: +x, bit 1: +y, bit 2: +z).
constexpr int BOX_FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};

class LoggingContext : public rcContext {
public:
    LoggingContext() : rcContext(true) {}

protected:
    // Progress messages are dropped. Recast's own warning or error comes out before the line in
    // which BuildTile names the failed stage.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // The length is clamped because a negative one would turn into a huge size in the cast.
        const std::string_view text(msg, static_cast<std::size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR) {
            Log().error("navmesh build: {}", text);
        } else if (category == RC_LOG_WARNING) {
            Log().warn("navmesh build: {}", text);
        }
    }
};

// Each Recast type has to go back through its own free function; the overloads pick it, so the
// early returns in BuildTile need no cleanup.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Triangles of the valid boxes, wound so that Recast sees each face's normal pointing out of the box.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;

    int VertexCount() const { return static_cast<int>(verts.size() / 3); }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }

    // Adds two triangles per face, 12 per box. Their areas start as null, and BuildTile later
    // raises those of walkable boxes that are flat enough.
    void AddBox(const NavBox& box) {
        const auto corners = box.Corners();
        // Taken before the corners go in, so that face indices can be shifted to this box's place
        // in the shared vertex list.
        const int base = VertexCount();
        for (const glm::vec3& c : corners) {
            verts.insert(verts.end(), {c.x, c.y, c.z});
        }
        for (const auto& face : BOX_FACES) {
            glm::vec3 faceCenter{0.0f};
            for (int i : face) {
                faceCenter += corners[i] * 0.25f;
            }
            const glm::vec3 normal =
                glm::cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]]);
            // Recast accepts a triangle as floor by the upward part of its normal, so the winding
            // decides what is walkable. With corners numbered as in BOX_FACES, face {0, 2, 6, 4}
            // lies on the -x side but its cross product points to +x; the dot product is negative,
            // b and d swap, and the triangles become 0-4-6 and 0-6-2.
            const bool outward = glm::dot(normal, faceCenter - box.center) >= 0.0f;
            const int a = face[0];
            const int b = outward ? face[1] : face[3];
            const int c = face[2];
            const int d = outward ? face[3] : face[1];
            tris.insert(tris.end(), {base + a, base + b, base + c, base + a, base + c, base + d});
            areas.insert(areas.end(), {RC_NULL_AREA, RC_NULL_AREA});
        }
    }
};

// Gives the box's outline seen from above as x, y, z triples. The y is a filler, since
// rcMarkConvexPolyArea ignores it and takes the height range separately.
std::vector<float> FootprintHull(const NavBox& box) {
    auto corners = box.Corners();
    std::sort(corners.begin(), corners.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    const auto turn = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Monotone chain over the corners projected on the floor.
    std::vector<glm::vec3> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const glm::vec3& p : corners) {
            // Popping on zero drops points in line and duplicates too: an unrotated box projects
            // its corners onto 4 points, each met twice, and the hull ends with 4.
            while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0.0f) {
                hull.pop_back();
            }
            hull.push_back(p);
        }
        // The last point of a pass is the first of the next, so it is left out here; the reversed
        // order then walks back along the other side.
        hull.pop_back();
        std::reverse(corners.begin(), corners.end());
    }
    std::vector<float> flat;
    for (const glm::vec3& p : hull) {
        flat.insert(flat.end(), {p.x, 0.0f, p.z});
    }
    return flat;
}

struct BoxSets {
    std::vector<NavBox> walkables;
    std::vector<NavBox> obstacles;
};

BoxSets ValidBoxes(const NavGeometry& geometry) {
    BoxSets sets;
    const auto keep = [](const std::vector<NavBox>& from, std::vector<NavBox>& to, const char* kind) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i].IsValid()) {
                to.push_back(from[i]);
            } else {
                // The index is the box's place in the caller's list, not in the filtered one.
                Log().warn(
                    "navmesh build: skipping {} box {}: it needs finite values and positive half extents",
                    kind, i);
            }
        }
    };
    keep(geometry.walkables, sets.walkables, "walkable");
    keep(geometry.obstacles, sets.obstacles, "obstacle");
    return sets;
}

// Converts world units to cells. Height and radius round up and climb rounds down, so rounding
// favours clearance: with cell height 0.2, a height of 1.7 gives 9 cells and a climb of 0.5 gives
// 2; with cell size 0.25, a radius of 0.6 gives 3. Both cell dimensions are divisors and must be
// positive.
rcConfig MakeConfig(const NavBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(EDGE_MAX_LENGTH / s.cellSize);
    cfg.maxSimplificationError = EDGE_MAX_ERROR;
    cfg.minRegionArea = REGION_MIN_SIZE * REGION_MIN_SIZE;
    cfg.mergeRegionArea = REGION_MERGE_SIZE * REGION_MERGE_SIZE;
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    cfg.detailSampleDist = s.cellSize * DETAIL_SAMPLE_DISTANCE;
    cfg.detailSampleMaxError = s.cellHeight * DETAIL_SAMPLE_MAX_ERROR;
    return cfg;
}

// Expects valid settings and at least one walkable box, which Build checks; rcCalcBounds reads the
// first vertex whatever the count.
std::unique_ptr<NavMesh> BuildTile(const NavBuildSettings& settings, const BoxSets& boxes) {
    TriangleSoup soup;
    for (const NavBox& box : boxes.walkables) {
        soup.AddBox(box);
    }
    // Walkable boxes must go in first, as this count marks where obstacles begin: two floors give
    // 24 triangles, and the slope test below stops after those.
    const int walkableTriangles = soup.TriangleCount();
    for (const NavBox& box : boxes.obstacles) {
        soup.AddBox(box);
    }

    LoggingContext ctx;
    rcConfig cfg = MakeConfig(settings);
    rcCalcBounds(soup.verts.data(), soup.VertexCount(), cfg.bmin, cfg.bmax);
    // The bounds enclose just the boxes; this adds the room an agent needs when standing on the
    // highest one.
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, as 65536 x 65536 cells would overflow an int. The check comes
    // before the heightfield is allocated.
    if (static_cast<long long>(cfg.width) * cfg.height > MAX_GRID_CELLS) {
        Log().error("navmesh build: the scene is {} x {} cells at cell size {}; use a larger cell size",
                    cfg.width, cfg.height, cfg.cs);
        return nullptr;
    }

    // Only walkable boxes may become floor; obstacles stay null so their tops are never walked on.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), soup.VertexCount(),
                            soup.tris.data(), walkableTriangles, soup.areas.data());

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, soup.verts.data(), soup.VertexCount(), soup.tris.data(),
                              soup.areas.data(), soup.TriangleCount(), *solid, cfg.walkableClimb)) {
        Log().error("navmesh build: rasterisation failed");
        return nullptr;
    }
    // This filter can make a null span walkable when it lies within a climb above a walkable one.
    // The next two only take walkability away, so they run after it and can still reject what it
    // restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Log().error("navmesh build: compacting the heightfield failed");
        return nullptr;
    }
    // Later stages read the compact form alone, so the span memory can go now.
    solid.reset();
    // A closed box is hollow to Recast, so the floor inside a tall obstacle would stay walkable: null out
    // the obstacle's whole footprint, down to a climb below it, before clearance is eroded around it.
    for (const NavBox& box : boxes.obstacles) {
        const auto corners = box.Corners();
        float bottom = corners[0].y;
        float top = corners[0].y;
        for (const glm::vec3& c : corners) {
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        const auto hull = FootprintHull(box);
        // An obstacle from y 0 to 2 with a climb of 0.4 clears surfaces between -0.4 and 2, while
        // a bridge at 5 above it stays walkable. A tilted box blocks its whole outline between its
        // lowest and highest corner.
        rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3),
                             bottom - settings.agentMaxClimb, top, RC_NULL_AREA, *chf);
    }
    // The short circuit keeps the order: erosion pulls the area back by the agent's radius, the
    // distance field measures what remains, and regions grow from that field. The border size is 0
    // because a lone tile has no neighbours to match.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log().error("navmesh build: building regions failed");
        return nullptr;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!contours || !polys || !detail ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        Log().error("navmesh build: building polygons failed");
        return nullptr;
    }
    // Detour refuses a tile without polygons, so an empty result is caught here and reported as a
    // warning that names the agent's size.
    if (polys->npolys == 0) {
        Log().warn("navmesh build: nothing is walkable for an agent of radius {} and height {}",
                   settings.agentRadius, settings.agentHeight);
        return nullptr;
    }
    for (int i = 0; i < polys->npolys; ++i) {
        // Detour's stock filter rejects a polygon that has no flags, so path queries depend on
        // this.
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? NavMesh::WALKABLE_FLAG : 0;
    }

    dtNavMeshCreateParams params{};
    // These pointers borrow from polys and detail, which must stay alive until dtCreateNavMeshData
    // returns.
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, not the cell counts held in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // One cause of failure is size: Detour keeps vertex indices in 16 bits and refuses 65535
    // vertices or more.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log().error("navmesh build: Detour could not make a tile of {} polygons and {} vertices",
                    polys->npolys, polys->nverts);
        return nullptr;
    }
    // Copied so that Detour's buffer can go back through dtFree, the counterpart of the allocator
    // it came from.
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return NavMesh::FromTileData(std::move(tile));
}

} // namespace

NavMeshBuilder::NavMeshBuilder(NavBuildSettings settings) : settings_(settings) {}

// Boxes are filtered first, so bad ones are reported even when the settings are unusable. The
// settings check must precede BuildTile, which divides by the cell sizes.
NavBuildResult NavMeshBuilder::Build(const NavGeometry& geometry) const {
    const auto started = std::chrono::steady_clock::now();
    NavBuildResult result;
    const BoxSets boxes = ValidBoxes(geometry);
    if (!settings_.IsValid()) {
        Log().error("navmesh build: unusable settings (sizes must be positive, the slope below 90 degrees)");
    } else if (boxes.walkables.empty()) {
        Log().warn("navmesh build: no walkable geometry");
    } else {
        result.mesh = BuildTile(settings_, boxes);
    }
    // Set for failed builds as well, so a time does not mean there is a mesh.
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (result.mesh) {
        Log().debug("navmesh built: {} polygons in {:.1f} ms", result.mesh->PolygonCount(),
                    result.milliseconds);
    }
    return result;
}

} // namespace engine
