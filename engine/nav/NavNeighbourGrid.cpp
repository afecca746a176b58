#include "engine/nav/NavNeighbourGrid.h"

#include <algorithm>

namespace engine {

namespace {
// Agents spread far apart would ask for a grid mostly empty; past this many cells per agent the cells grow.
constexpr float MAX_CELLS_PER_AGENT = 4.0f;
} // namespace

void NavNeighbourGrid::Build(std::span<NavCrowdAgent* const> agents, float cellSize) {
    minX_ = minZ_ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    if (!agents.empty()) {
        minX_ = maxX = agents.front()->position.x;
        minZ_ = maxZ = agents.front()->position.z;
    }
    for (const NavCrowdAgent* a : agents) {
        minX_ = std::min(minX_, a->position.x);
        maxX = std::max(maxX, a->position.x);
        minZ_ = std::min(minZ_, a->position.z);
        maxZ = std::max(maxZ, a->position.z);
    }
    const float width = maxX - minX_;
    const float depth = maxZ - minZ_;
    const float cells = MAX_CELLS_PER_AGENT * static_cast<float>(std::max<size_t>(agents.size(), 16));
    cellSize_ = std::max({cellSize, 1e-3f, std::sqrt(width * depth / cells), width / cells, depth / cells});
    columns_ = static_cast<int>(width / cellSize_) + 1;
    rows_ = static_cast<int>(depth / cellSize_) + 1;

    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cellStart_.assign(cellCount + 1, 0);
    cellOf_.resize(agents.size());
    for (size_t i = 0; i < agents.size(); ++i) {
        const size_t cell = static_cast<size_t>(Row(agents[i]->position.z)) * static_cast<size_t>(columns_) +
                            static_cast<size_t>(Column(agents[i]->position.x));
        cellOf_[i] = static_cast<std::uint32_t>(cell);
        ++cellStart_[cell + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) {
        cellStart_[c + 1] += cellStart_[c];
    }
    // Filled in agent order within each cell, so queries see agents in a fixed order.
    items_.resize(agents.size());
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < agents.size(); ++i) {
        items_[fill_[cellOf_[i]]++] = static_cast<std::uint32_t>(i);
    }
}

} // namespace engine
