/*
 * Keeps a chain of polygons between a moving agent and its target on a Detour mesh. Reset puts
 * both on one polygon, SetCorridor lays out a found path, and the two move methods then slide
 * either end and splice the polygons crossed into path_. They start from path_[0] and path_[count_
 * - 1] without checking count_, so Reset must come first.
 */
#include "engine/nav/NavCorridor.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>
#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Detour's own limits for a move's visited polygons, a shortcut's ray and a corner too near to steer to.
constexpr int MAX_VISITED = 16;
constexpr int MAX_RAY_POLYGONS = 32;
constexpr float MIN_CORNER_DISTANCE = 0.01f;
constexpr float MIN_SHORTCUT_DISTANCE = 0.01f;
constexpr float SHORTCUT_OVERSHOOT = 0.01f;
constexpr float SHORTCUT_CLEAR = 0.99f;
} // namespace

void NavCorridor::Init(int maxPath) {
    // One slot always stays unused by SetCorridor, so two is the least that leaves room for a
    // polygon.
    path_.assign(static_cast<size_t>(std::max(maxPath, 2)), 0);
    count_ = 0;
}

void NavCorridor::Reset(dtPolyRef ref, const float* pos) {
    dtVcopy(pos_, pos);
    dtVcopy(target_, pos);
    path_[0] = ref;
    count_ = 1;
}

void NavCorridor::SetCorridor(const float* target, const dtPolyRef* polys, int count) {
    dtVcopy(target_, target);
    // At least one polygon is copied, so polys may not be empty; a list that is too long loses its
    // far end. pos_ stays, so the first polygon should be the one it lies on.
    count_ = std::clamp(count, 1, static_cast<int>(path_.size()) - 1);
    std::copy(polys, polys + count_, path_.begin());
}

bool NavCorridor::MovePosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                               const NavPolygonHeights& heights) {
    float result[3];
    dtPolyRef visited[MAX_VISITED];
    int visitedCount = 0;
    if (dtStatusFailed(query.moveAlongSurface(path_[0], pos_, npos, &filter, result, visited, &visitedCount,
                                              MAX_VISITED))) {
        return false;
    }
    // With corridor A, B, C, a step from A into B leaves B, C, while a step aside into D gives D,
    // A, B, C. The merge comes before the height look-up because that needs path_[0] to be the
    // polygon now stood on.
    count_ = dtMergeCorridorStartMoved(path_.data(), count_, static_cast<int>(path_.size()), visited,
                                       visitedCount);
    // Keep to the surface.
    float height = pos_[1];
    heights.Height(path_[0], result, height, query);
    result[1] = height;
    dtVcopy(pos_, result);
    return true;
}

bool NavCorridor::MoveTargetPosition(const float* npos, const dtNavMeshQuery& query,
                                     const dtQueryFilter& filter) {
    float result[3];
    dtPolyRef visited[MAX_VISITED];
    int visitedCount = 0;
    if (dtStatusFailed(query.moveAlongSurface(path_[count_ - 1], target_, npos, &filter, result, visited,
                                              &visitedCount, MAX_VISITED))) {
        return false;
    }
    // The same splice at the far end: A, B, C becomes A, B, C, D when the target moves on into D,
    // and A, B when it moves back into B.
    count_ =
        dtMergeCorridorEndMoved(path_.data(), count_, static_cast<int>(path_.size()), visited, visitedCount);
    dtVcopy(target_, result);
    return true;
}

int NavCorridor::FindCorners(float* verts, unsigned char* flags, dtPolyRef* polys, int maxCorners,
                             const dtNavMeshQuery& query) const {
    int count = 0;
    query.findStraightPath(pos_, target_, path_.data(), count_, verts, flags, polys, &count, maxCorners);
    // A corner the agent already stands on is not one to steer to (an off-mesh link's start still is).
    int skip = 0;
    // The straight path begins at pos_ itself, so its first point is normally dropped here.
    while (skip < count && !(flags[skip] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           dtVdist2DSqr(&verts[skip * 3], pos_) <= dtSqr(MIN_CORNER_DISTANCE)) {
        ++skip;
    }
    count -= skip;
    // The arrays shift onto themselves, which memmove allows, and stay parallel.
    if (skip > 0 && count > 0) {
        std::memmove(flags, flags + skip, sizeof(unsigned char) * static_cast<size_t>(count));
        std::memmove(polys, polys + skip, sizeof(dtPolyRef) * static_cast<size_t>(count));
        std::memmove(verts, verts + skip * 3, sizeof(float) * 3 * static_cast<size_t>(count));
    }
    // Nothing past an off-mesh link: it is walked on its own.
    for (int i = 0; i < count; ++i) {
        if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            return i + 1;
        }
    }
    return count;
}

void NavCorridor::OptimizePathVisibility(const float* next, float range, const dtNavMeshQuery& query,
                                         const dtQueryFilter& filter) {
    float distance = dtVdist2D(pos_, next);
    if (distance < MIN_SHORTCUT_DISTANCE) {
        return;
    }
    // Aim a little past the corner and as far as the range, as Detour does.
    distance = dtMin(distance + SHORTCUT_OVERSHOOT, range);
    float delta[3];
    float goal[3];
    dtVsub(delta, next, pos_);
    dtVmad(goal, pos_, delta, range / distance);
    dtPolyRef hits[MAX_RAY_POLYGONS];
    int hitCount = 0;
    float t = 0.0f;
    float normal[3];
    query.raycast(path_[0], pos_, goal, &filter, &t, normal, hits, &hitCount, MAX_RAY_POLYGONS);
    // Detour leaves t huge when the ray meets no wall; a wall at 60% of the way gives 0.6 and the
    // corridor stays. A single hit means the ray never left the first polygon, so there is nothing
    // to shorten.
    if (hitCount > 1 && t > SHORTCUT_CLEAR) {
        count_ = dtMergeCorridorStartShortcut(path_.data(), count_, static_cast<int>(path_.size()), hits,
                                              hitCount);
    }
}

} // namespace engine
