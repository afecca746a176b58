#pragma once

#include "engine/nav/NavCrowdAgent.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A crowd's agents bucketed by ground position into square cells as wide as the widest neighbour query,
// rebuilt every update: a query then looks at the two or three cells its range spans in each direction, and
// every agent within range is seen (no cap on what a crowded cell holds).
class NavNeighbourGrid {
public:
    void Build(std::span<NavCrowdAgent* const> agents, float cellSize);

    // Calls visit(index into the built agents) for every agent in the cells that the square of half-width
    // `range` around `at` overlaps; the caller measures the distance.
    template <class Visit> void Query(const glm::vec3& at, float range, Visit&& visit) const {
        const int x0 = Column(at.x - range);
        const int x1 = Column(at.x + range);
        const int z0 = Row(at.z - range);
        const int z1 = Row(at.z + range);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const size_t cell =
                    static_cast<size_t>(z) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
                for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                    visit(items_[i]);
                }
            }
        }
    }

private:
    int Column(float x) const { return Clamp(std::floor((x - minX_) / cellSize_), columns_); }
    int Row(float z) const { return Clamp(std::floor((z - minZ_) / cellSize_), rows_); }
    static int Clamp(float cell, int count) {
        return cell < 0.0f ? 0 : cell >= static_cast<float>(count) ? count - 1 : static_cast<int>(cell);
    }

    float cellSize_ = 1.0f;
    float minX_ = 0.0f;
    float minZ_ = 0.0f;
    int columns_ = 1;
    int rows_ = 1;
    // The agents of cell c are items_[cellStart_[c]] up to items_[cellStart_[c + 1]].
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> items_;
    // Scratch of Build: each agent's cell, and where the next agent of each cell goes.
    std::vector<std::uint32_t> cellOf_;
    std::vector<std::uint32_t> fill_;
};

} // namespace engine
