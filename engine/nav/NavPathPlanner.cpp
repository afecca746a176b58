/*
 * Works through queued path requests using one Detour query, which holds the state of a single
 * sliced search. An unfinished search stays in running_ and resumes at the next Update, before the
 * queue is touched. The mesh must outlive the planner.
 */
#include "engine/nav/NavPathPlanner.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

NavPathPlanner::NavPathPlanner(const dtNavMesh& mesh, int maxNodes, int maxPath)
    : path_(static_cast<std::size_t>(maxPath)) {
    query_ = dtAllocNavMeshQuery();
    if (query_ == nullptr || dtStatusFailed(query_->init(&mesh, maxNodes))) {
        Log().error("nav crowd: could not set up the path search");
        // A null query marks the planner invalid and turns Update into a no-op.
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
}

NavPathPlanner::~NavPathPlanner() {
    dtFreeNavMeshQuery(query_);
}

void NavPathPlanner::Update(int maxIterations, const BeginFn& begin, const FinishFn& finish) {
    if (query_ == nullptr) {
        return;
    }
    int budget = maxIterations;
    while (budget > 0) {
        if (!running_) {
            if (queue_.empty()) {
                return;
            }
            const std::uint32_t slot = queue_.front();
            queue_.pop_front();
            const auto search = begin(slot);
            if (!search) {
                continue;
            }
            if (dtStatusFailed(query_->initSlicedFindPath(search->startRef, search->endRef, &search->start.x,
                                                          &search->end.x, &filter_))) {
                finish(slot, search->ticket, Result{});
                continue;
            }
            running_ = Running{slot, search->ticket, search->endRef};
        }
        int done = 0;
        const dtStatus status = query_->updateSlicedFindPath(budget, &done);
        // Charging at least 1 makes even a search that ends at once use up budget, so the loop is
        // bounded.
        budget -= std::max(done, 1);
        if (dtStatusInProgress(status)) {
            continue;
        }
        int count = 0;
        const dtStatus final =
            query_->finalizeSlicedFindPath(path_.data(), &count, static_cast<int>(path_.size()));
        const Running run = *running_;
        running_.reset();
        Result result;
        if (dtStatusSucceed(final) && count > 0) {
            // The span points into path_, which the next finished search overwrites, so finish
            // must copy what it keeps.
            result.polys = std::span<const dtPolyRef>(path_.data(), static_cast<std::size_t>(count));
            // A path that stops short without either flag is not marked truncated: the search
            // settled, and the target could not be reached.
            result.truncated = path_[count - 1] != run.endRef &&
                               ((status | final) & (DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) != 0;
        }
        finish(run.slot, run.ticket, result);
    }
}

} // namespace engine
