/*
 * Wraps one Detour tile as a mesh that can be queried, saved and loaded again. Stored bytes pass
 * the header checks in Deserialize and then join freshly built ones in FromTileData, which checks
 * the layout before Detour reads the tile. The object holds the tile as it was built next to the
 * live Detour mesh, and Serialize writes the former. CalculatePath searches in the node pool of
 * the object's single query, so two calls on one mesh must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

#include <DetourAlloc.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr std::array<char, 4> FILE_MAGIC{'S', 'R', 'N', 'M'};
// Raise on every change of the header or of the tile layout we accept.
constexpr std::uint32_t FILE_FORMAT = 1;
// Size of the query's node pool. A search that runs out of nodes ends at the polygon it found
// closest to the goal.
constexpr int QUERY_NODES = 2048;
constexpr int MAX_PATH_POLYS = 1024;
constexpr int MAX_CORNERS = 256;

// Laid out without padding, so the file holds no stray bytes.
struct FileHeader {
    std::array<char, 4> magic;
    std::uint32_t format;
    std::uint64_t size;
    std::uint64_t checksum;
};
// 4 + 4 + 8 + 8 bytes; any padding would raise the sum and stop the build.
static_assert(sizeof(FileHeader) == 24);

std::uint64_t Checksum(std::span<const unsigned char> bytes) {
    return NavHash().Add(bytes.data(), bytes.size()).Value();
}

// Rounds up to a multiple of 4, as Detour does for the sections of a tile: 5 becomes 8, and 8
// stays 8.
std::uint64_t Align4(std::uint64_t size) {
    return (size + 3) & ~std::uint64_t{3};
}

// Detour trusts the counts in a tile header and reads that far; check them against the real size first.
bool TileLayoutFits(std::span<const unsigned char> tile) {
    if (tile.size() < sizeof(dtMeshHeader)) {
        return false;
    }
    dtMeshHeader h;
    // Copied out rather than cast, because a byte span need not be aligned for the header type.
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return false;
    }
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would become a huge unsigned number in the sum below and could wrap it
    // round to something small.
    for (int c : counts) {
        if (c < 0) {
            return false;
        }
    }
    // Counts can reach 2^31 - 1, so the sizes are multiplied in 64 bits, where they cannot
    // overflow.
    const auto n = [](int count) { return static_cast<std::uint64_t>(count); };
    const std::uint64_t needed =
        Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
        Align4(sizeof(dtPoly) * n(h.polyCount)) + Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
        Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
        Align4(sizeof(float) * 3 * n(h.detailVertCount)) + Align4(4 * n(h.detailTriCount)) +
        Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
        Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
    // Spare bytes after the last section are accepted; a tile without polygons is not.
    return h.polyCount > 0 && needed <= tile.size();
}

} // namespace

std::unique_ptr<NavMesh> NavMesh::FromTileData(std::vector<unsigned char> tile) {
    if (!TileLayoutFits(tile)) {
        Log().error("navmesh: tile data of {} bytes is not a valid Detour tile", tile.size());
        return nullptr;
    }
    // Detour writes its links into the tile it is given, so it gets a copy and tile stays as built.
    auto* copy = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // Detour's free functions accept null, so one branch cleans up whichever of the three
    // allocations failed.
    if (copy == nullptr || mesh == nullptr || query == nullptr) {
        Log().error("navmesh: out of memory for a tile of {} bytes", tile.size());
        dtFree(copy);
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        return nullptr;
    }
    std::memcpy(copy, tile.data(), tile.size());
    // DT_TILE_FREE_DATA hands copy to the mesh, but only once init succeeds. On failure copy still
    // belongs to this function and is freed separately.
    if (dtStatusFailed(mesh->init(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        Log().error("navmesh: Detour refused the tile data");
        dtFree(copy);
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        return nullptr;
    }
    // The mesh owns copy by now, so freeing the mesh frees the tile too; another dtFree here would
    // be a double free.
    if (dtStatusFailed(query->init(mesh, QUERY_NODES))) {
        Log().error("navmesh: could not set up a query");
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(tile), mesh, query));
}

std::unique_ptr<NavMesh> NavMesh::Deserialize(std::span<const unsigned char> bytes) {
    FileHeader header{};
    if (bytes.size() < sizeof header) {
        Log().warn("navmesh: cached data of {} bytes is too short", bytes.size());
        return nullptr;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    const auto tile = bytes.subspan(sizeof header);
    if (header.magic != FILE_MAGIC || header.format != FILE_FORMAT) {
        Log().warn("navmesh: cached data has an unknown format");
        return nullptr;
    }
    // The size is compared first, so a cut-off file is refused without hashing it. Matching bytes
    // still go through the layout check in FromTileData.
    if (header.size != tile.size() || header.checksum != Checksum(tile)) {
        Log().warn("navmesh: cached data is damaged (size or checksum mismatch)");
        return nullptr;
    }
    return FromTileData(std::vector<unsigned char>(tile.begin(), tile.end()));
}

std::unique_ptr<NavMesh> NavMesh::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log().debug("navmesh: no cached mesh at {}", path.string());
        return nullptr;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    auto mesh = Deserialize(bytes);
    if (!mesh) {
        Log().warn("navmesh: ignoring the cached mesh at {}", path.string());
    }
    return mesh;
}

NavMesh::NavMesh(std::vector<unsigned char> tile, dtNavMesh* mesh, dtNavMeshQuery* query)
    : tile_(std::move(tile)), mesh_(mesh), query_(query) {}

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::vector<unsigned char> NavMesh::Serialize() const {
    const FileHeader header{FILE_MAGIC, FILE_FORMAT, static_cast<std::uint32_t>(tile_.size()),
                            Checksum(tile_)};
    std::vector<unsigned char> bytes(sizeof header + tile_.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::copy(tile_.begin(), tile_.end(), bytes.begin() + sizeof header);
    return bytes;
}

bool NavMesh::SaveToFile(const std::filesystem::path& path) const {
    std::error_code error;
    if (path.has_parent_path()) {
        // The error is not looked at here: if the directory is missing, opening the temporary file
        // fails and that is reported below.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    auto temporary = path;
    // Appended to the full name, so cache.bin is written as cache.bin.tmp in the same directory
    // and the rename stays within it.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const auto bytes = Serialize();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a late write error shows in the stream state
        // tested next.
        out.flush();
        if (!out) {
            Log().error("navmesh: could not write {}", temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // The block above has ended, so the stream is closed before its file is renamed.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log().error("navmesh: could not replace {}: {}", path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// Tries the near box, then the far one if widen is set. The vectors are half extents: a point 10
// units to the side of the mesh is missed by the near box (2) and found by the far one (25), while
// the vertical reach is 2 in both. snapped is left untouched when 0 is returned.
dtPolyRef NavMesh::Snap(const dtNavMeshQuery& query, const glm::vec3& point, bool widen, glm::vec3& snapped) {
    static const dtQueryFilter filter;
    const glm::vec3 boxes[] = {SNAP_NEAR, SNAP_FAR};
    for (int i = 0; i < (widen ? 2 : 1); ++i) {
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour reports success with a zero reference when the box holds no polygon, so the
        // status alone is not enough.
        if (dtStatusSucceed(query.findNearestPoly(&point.x, &boxes[i].x, &filter, &ref, nearest)) &&
            ref != 0) {
            snapped = {nearest[0], nearest[1], nearest[2]};
            return ref;
        }
    }
    return 0;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    const glm::vec3 extents{maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, &filter_, &ref, nearest)) || ref == 0) {
        return std::nullopt;
    }
    const glm::vec3 hit{nearest[0], nearest[1], nearest[2]};
    // The search covers a box, not a sphere: with maxDistance 1 its corners are about 1.73 away,
    // so a hit out there must be dropped.
    if (glm::distance(hit, point) > maxDistance) {
        return std::nullopt;
    }
    return hit;
}

// The start must be close to the mesh, while the destination may be snapped from far off. If
// either fails, or no polygon is found, the result stays Invalid with no corners.
NavPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
    NavPath result;
    glm::vec3 start{};
    glm::vec3 end{};
    const dtPolyRef startRef = Snap(*query_, from, false, start);
    const dtPolyRef endRef = Snap(*query_, to, true, end);
    if (startRef == 0 || endRef == 0) {
        Log().debug("navmesh: no path from ({}, {}, {}) to ({}, {}, {}): off the mesh", from.x, from.y,
                    from.z, to.x, to.y, to.z);
        return result;
    }
    std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
    int polyCount = 0;
    query_->findPath(startRef, endRef, &start.x, &end.x, &filter_, polys.data(), &polyCount, MAX_PATH_POLYS);
    if (polyCount == 0) {
        return result;
    }
    // Detour still returns a path when it cannot get to endRef, leading to the closest polygon it
    // found. The last polygon therefore tells the cases apart; a corridor cut at MAX_PATH_POLYS
    // also counts as not reached.
    const bool reached = polys[polyCount - 1] == endRef;
    if (!reached) {
        float closest[3];
        // Moves the end onto the last polygon of the corridor, so the corners finish where the
        // path really does.
        query_->closestPointOnPoly(polys[polyCount - 1], &end.x, closest, nullptr);
        end = {closest[0], closest[1], closest[2]};
    }
    std::vector<float> verts(MAX_CORNERS * 3);
    int cornerCount = 0;
    query_->findStraightPath(&start.x, &end.x, polys.data(), polyCount, verts.data(), nullptr, nullptr,
                             &cornerCount, MAX_CORNERS);
    for (int i = 0; i < cornerCount; ++i) {
        result.corners.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    }
    result.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return result;
}

const dtMeshHeader& NavMesh::Header() const {
    // The const reference selects Detour's public getTile; the non-const overload is private. A
    // mesh initialised from a single tile keeps it in slot 0.
    const dtNavMesh& mesh = *mesh_;
    return *mesh.getTile(0)->header;
}

int NavMesh::PolygonCount() const {
    return Header().polyCount;
}
float NavMesh::AgentRadius() const {
    return Header().walkableRadius;
}
float NavMesh::AgentHeight() const {
    return Header().walkableHeight;
}

} // namespace engine
