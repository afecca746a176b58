#pragma once

#include "engine/nav/NavPolygonHeights.h"

#include <DetourNavMeshQuery.h>
#include <vector>

namespace engine {

// An agent's way along the mesh: the polygons from where it stands to its target, kept as Detour's path
// corridor keeps them and with the same results, but with the quicker height look-up of NavPolygonHeights
// when the agent moves.
class NavCorridor {
public:
    // Holds at most maxPath - 1 polygons (at least one), as Detour's corridor does.
    void Init(int maxPath);

    void Reset(dtPolyRef ref, const float* pos);
    void SetCorridor(const float* target, const dtPolyRef* polys, int count);

    // Walks towards npos over the mesh, keeping to it; false (nothing changed) when the walk fails.
    bool MovePosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                      const NavPolygonHeights& heights);
    bool MoveTargetPosition(const float* npos, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    // The next corners of the straight way to the target, at most maxCorners, leaving out one the agent
    // stands on.
    int FindCorners(float* verts, unsigned char* flags, dtPolyRef* polys, int maxCorners,
                    const dtNavMeshQuery& query) const;
    // Cuts the corridor short where `next` is in plain sight, looking up to range ahead.
    void OptimizePathVisibility(const float* next, float range, const dtNavMeshQuery& query,
                                const dtQueryFilter& filter);

    const float* Pos() const { return pos_; }
    const float* Target() const { return target_; }
    dtPolyRef FirstPoly() const { return count_ > 0 ? path_[0] : 0; }
    const dtPolyRef* Path() const { return path_.data(); }
    int PathCount() const { return count_; }

private:
    float pos_[3] = {0.0f, 0.0f, 0.0f};
    float target_[3] = {0.0f, 0.0f, 0.0f};
    std::vector<dtPolyRef> path_ = std::vector<dtPolyRef>(2, 0);
    int count_ = 0;
};

} // namespace engine
