#pragma once

#include <DetourNavMeshQuery.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Runs the crowd's path searches one after another, a bounded number of A* iterations per update, so that
// many agents asking for paths at once spread the cost over frames instead of stalling one.
class NavPathPlanner {
public:
    struct Search {
        std::uint64_t ticket = 0; // identifies the request the result answers
        dtPolyRef startRef = 0;
        glm::vec3 start{0.0f};
        dtPolyRef endRef = 0;
        glm::vec3 end{0.0f};
    };
    struct Result {
        std::span<const dtPolyRef> polys; // empty when the search failed
        // The search ran out of nodes or path length before settling, so a later search may get further.
        bool truncated = false;
    };
    // Asked when a queued slot's turn comes; nothing means the slot no longer wants a path.
    using BeginFn = std::function<std::optional<Search>(std::uint32_t slot)>;
    using FinishFn = std::function<void(std::uint32_t slot, std::uint64_t ticket, const Result& result)>;

    NavPathPlanner(const dtNavMesh& mesh, int maxNodes, int maxPath);
    ~NavPathPlanner();
    NavPathPlanner(const NavPathPlanner&) = delete;
    NavPathPlanner& operator=(const NavPathPlanner&) = delete;

    bool Valid() const { return query_ != nullptr; }
    void Enqueue(std::uint32_t slot) { queue_.push_back(slot); }
    // Spends at most maxIterations of search, beginning queued searches in order and finishing what it can.
    void Update(int maxIterations, const BeginFn& begin, const FinishFn& finish);

private:
    struct Running {
        std::uint32_t slot;
        std::uint64_t ticket;
        dtPolyRef endRef;
    };

    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<dtPolyRef> path_;
    std::deque<std::uint32_t> queue_;
    std::optional<Running> running_;
};

} // namespace engine
