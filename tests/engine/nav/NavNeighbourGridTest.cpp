#include "engine/nav/NavNeighbourGrid.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

struct Layout {
    const char* name;
    int agents;
    float spread;
    // An agent this far out makes the grid coarsen its cells.
    float outlier;
};

// Every agent within range of a query point must be visited, whatever the layout: a missed one would be a
// neighbour the crowd never steers around.
TEST(NavNeighbourGridTest, AQueryVisitsEveryAgentWithinRange) {
    const Layout layouts[] = {
        {"dense", 400, 10.0f, 0.0f},         {"sparse", 200, 200.0f, 0.0f}, {"far outlier", 300, 20.0f, 1e6f},
        {"all on one spot", 50, 0.0f, 0.0f}, {"one agent", 1, 0.0f, 0.0f},
    };
    std::mt19937 random(3);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::uniform_real_distribution<float> coordinate(-layout.spread, layout.spread);
        std::vector<std::unique_ptr<NavCrowdAgent>> owned;
        std::vector<NavCrowdAgent*> agents;
        for (int i = 0; i < layout.agents; ++i) {
            owned.push_back(std::make_unique<NavCrowdAgent>());
            owned.back()->position = {coordinate(random), 0.0f, coordinate(random)};
            agents.push_back(owned.back().get());
        }
        if (layout.outlier > 0.0f) {
            agents.back()->position = {layout.outlier, 0.0f, -layout.outlier};
        }
        constexpr float RANGE = 4.8f;
        NavNeighbourGrid grid;
        grid.Build(agents, RANGE);
        for (const NavCrowdAgent* at : agents) {
            std::set<std::uint32_t> visited;
            grid.Query(at->position, RANGE, [&](std::uint32_t index) {
                EXPECT_TRUE(visited.insert(index).second) << "visited twice";
            });
            for (std::uint32_t i = 0; i < agents.size(); ++i) {
                const glm::vec3 d = agents[i]->position - at->position;
                if (d.x * d.x + d.z * d.z <= RANGE * RANGE) {
                    EXPECT_TRUE(visited.count(i)) << "agent " << i << " in range was not visited";
                }
            }
        }
    }
}

} // namespace
} // namespace engine
