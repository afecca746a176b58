/*
 * Runs a crowd of agents over a navigation mesh. Commands such as SetDestination change an agent's
 * record at once, but path searches wait in planner_ and may spread over several updates. Update
 * gathers the usable agents, asks again for paths that were cut short, lets the planner fetch work
 * through BeginSearch and return it through FinishSearch, and then steers. Slots are reused after
 * removal, so ids carry a generation and searches a ticket, by which stale ones are recognized and
 * dropped.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/core/Log.h"
#include "engine/nav/NavVector.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::size_t MAX_ACTIVE = 0xffff; // the proximity grid's ids are 16-bit
constexpr int SHORT_CORRIDOR = 10;
constexpr float REPLAN_DELAY = 0.5f;
constexpr float SAME_TARGET = 0.001f;
constexpr float RETARGET_RANGE = 1.0f;
constexpr float MIN_HEADING = 0.001f;
constexpr int COMMAND_QUERY_NODES = 512;
constexpr int REMAINING_CORNERS = 64;
constexpr float INF = std::numeric_limits<float>::infinity();

// Zero is fine for speed, turning and stopping distance, but not for radius, height or
// acceleration. NaN and infinity fail everywhere.
bool ParamsValid(const NavAgentParams& p) {
    const auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    return nonNegative(p.radius) && p.radius > 0.0f && nonNegative(p.height) && p.height > 0.0f &&
           nonNegative(p.speed) && nonNegative(p.acceleration) && p.acceleration > 0.0f &&
           nonNegative(p.angularSpeed) && nonNegative(p.stoppingDistance);
}

NavCrowdSettings Sanitized(NavCrowdSettings s) {
    if (s.pathIterationsPerUpdate < 1 || s.maxPathPolygons < 2 || s.searchNodes < 1) {
        Log().warn("nav crowd: raising crowd settings below their minimum (1 iteration, 2 polygons, 1 node)");
    }
    s.pathIterationsPerUpdate = std::max(s.pathIterationsPerUpdate, 1);
    // The planner gets one polygon less than this, so two still leaves it one.
    s.maxPathPolygons = std::max(s.maxPathPolygons, 2);
    s.searchNodes = std::max(s.searchNodes, 1);
    return s;
}

} // namespace

// The mesh must not be null, as it is dereferenced right here. Holding it shared keeps Detour's
// mesh alive for the queries and helpers built on it.
NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, NavCrowdSettings settings)
    : mesh_(std::move(mesh)), settings_(Sanitized(settings)),
      // Detour's corridor takes strictly fewer polygons than its capacity.
      planner_(*mesh_->Detour(), settings_.searchNodes, settings_.maxPathPolygons - 1),
      heights_(*mesh_->Detour()), steering_(*mesh_->Detour(), heights_) {
    query_ = dtAllocNavMeshQuery();
    if (query_ == nullptr || dtStatusFailed(query_->init(mesh_->Detour(), COMMAND_QUERY_NODES))) {
        Log().error("nav crowd: could not set up its queries");
    }
}

NavCrowd::~NavCrowd() {
    dtFreeNavMeshQuery(query_);
}

// Always yields a valid id, even with bad parameters (the defaults stay) or a position off the
// mesh.
NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    auto agent = std::make_unique<NavCrowdAgent>();
    agent->corridor.Init(settings_.maxPathPolygons);
    if (freeSlots_.empty()) {
        agent->slot = static_cast<std::uint32_t>(agents_.size());
        agents_.push_back(nullptr);
    } else {
        agent->slot = freeSlots_.back();
        // The removed agent's record still sits in the slot, so its generation, already raised by
        // RemoveAgent, is read before the new record replaces it.
        agent->generation = agents_[agent->slot]->generation;
        freeSlots_.pop_back();
    }
    NavCrowdAgent& a = *agent;
    agents_[a.slot] = std::move(agent);
    a.alive = true;
    if (ParamsValid(params)) {
        a.params = params;
    } else {
        Log().warn("nav crowd: agent parameters need positive sizes and non-negative speeds; using defaults");
    }
    // Starts as the given position, so the agent has a place even when no polygon is found.
    glm::vec3 snapped = position;
    const dtPolyRef ref = SnapPoint(position, false, snapped);
    if (ref == 0) {
        Log().warn(
            "nav crowd: agent at ({}, {}, {}) is not near the walkable mesh; it stays put until warped",
            position.x, position.y, position.z);
    }
    a.corridor.Reset(ref, &snapped.x);
    a.position = snapped;
    return {a.slot, a.generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    NavCrowdAgent* a = FindForCommand(id, "RemoveAgent");
    if (a == nullptr) {
        return;
    }
    // The record stays in its slot, so entries of agents_ can be dereferenced without a null
    // check. The planner may still hold this slot; BeginSearch and FinishSearch turn such
    // leftovers away.
    a->alive = false;
    a->queued = false;
    a->pending = false;
    // Old ids stop matching from here on. The count skips 0 when it wraps around.
    a->generation = a->generation + 1 == 0 ? 1 : a->generation + 1;
    freeSlots_.push_back(a->slot);
}

// Returns polygon 0 for a position with NaN or infinity, which never reaches Detour. Destinations
// are snapped with widen set, an agent's own place without it.
dtPolyRef NavCrowd::SnapPoint(const glm::vec3& point, bool widen, glm::vec3& snapped) const {
    const bool finite = std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    return finite && query_ != nullptr ? NavMesh::Snap(*query_, point, widen, snapped) : 0;
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

std::size_t NavCrowd::AgentCount() const {
    // Each slot is either in use or on the free list: 5 slots with 2 free make 3 agents.
    return agents_.size() - freeSlots_.size();
}

NavCrowdAgent* NavCrowd::Find(NavAgentId id) {
    return const_cast<NavCrowdAgent*>(static_cast<const NavCrowd*>(this)->Find(id));
}

const NavCrowdAgent* NavCrowd::Find(NavAgentId id) const {
    if (id.index >= agents_.size()) {
        return nullptr;
    }
    const NavCrowdAgent& a = *agents_[id.index];
    // The generation tells a slot's present agent from an earlier one that had the same index.
    return a.alive && a.generation == id.generation ? &a : nullptr;
}

NavCrowdAgent* NavCrowd::FindForCommand(NavAgentId id, const char* command) {
    NavCrowdAgent* a = Find(id);
    if (a == nullptr) {
        Log().warn("nav crowd: {} on an agent that no longer exists", command);
    }
    return a;
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    static const NavAgentParams defaults;
    const NavCrowdAgent* a = Find(id);
    // The reference points into the agent's record, which is destroyed when AddAgent reuses the
    // slot, so it should not be kept.
    return a ? a->params : defaults;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    NavCrowdAgent* a = FindForCommand(id, "SetParams");
    if (a == nullptr || a->params == params) {
        return;
    }
    if (!ParamsValid(params)) {
        // A caller may send the same negative speed every frame; remembering the refused set logs
        // it once, and a different bad set logs again.
        if (!a->paramsRefused || a->refusedParams != params) {
            Log().warn("nav crowd: ignoring agent parameters with a non-positive size or a negative speed");
        }
        a->paramsRefused = true;
        a->refusedParams = params;
        return;
    }
    a->paramsRefused = false;
    a->params = params;
}

// True means the destination was accepted, not that a path exists: the search comes later and may
// still fail. A refusal leaves the current target and path as they were.
bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
    NavCrowdAgent* a = FindForCommand(id, "SetDestination");
    if (a == nullptr) {
        return false;
    }
    const auto refuse = [&](const char* why) {
        // Warns only at the first of a run of refusals; the next accepted destination arms the
        // warning again.
        if (!a->commandFailing) {
            Log().warn("nav crowd: cannot send an agent to ({}, {}, {}): {}", destination.x, destination.y,
                       destination.z, why);
        }
        a->commandFailing = true;
        return false;
    };
    if (!a->enabled) {
        return refuse("the agent is disabled");
    }
    if (!a->OnMesh()) {
        return refuse("the agent is not on the walkable mesh");
    }
    glm::vec3 snapped{0.0f};
    const dtPolyRef ref = SnapPoint(destination, true, snapped);
    if (ref == 0) {
        return refuse("the destination is nowhere near the walkable mesh");
    }
    a->commandFailing = false;
    // Asking for the same place every frame must not restart the search, whether it is pending or
    // done.
    if (a->hasTarget && glm::distance(snapped, a->target) < SAME_TARGET) {
        return true;
    }
    // A target that moves a little (a chased player) slides the corridor's end instead of searching again.
    if (a->hasPath && !a->pending && !a->partial && Distance2D(snapped, a->target) < RETARGET_RANGE &&
        a->corridor.MoveTargetPosition(&snapped.x, *query_, filter_) &&
        Distance2D(ToVec(a->corridor.Target()), snapped) < SAME_TARGET) {
        // Reached only if the corridor's end really arrived. A target that moves 0.5 across open
        // floor gets here; one that moves 0.5 through a thin wall stops at the wall and needs a
        // search. The distances are flat because the slide does no height look-up.
        a->target = snapped;
        a->targetRef = ref;
        return true;
    }
    a->target = snapped;
    a->targetRef = ref;
    a->hasTarget = true;
    // hasPath is left alone, so an agent with an old path keeps it until the new result arrives.
    RequestPath(*a);
    return true;
}

void NavCrowd::RequestPath(NavCrowdAgent& agent) {
    agent.pending = true;
    // The fresh ticket makes the result of a search already running for this agent stale.
    agent.ticket = nextTicket_++;
    agent.replanTimer = 0.0f;
    // One waiting entry is enough, since BeginSearch reads the target only when the entry's turn
    // comes.
    if (!agent.queued) {
        agent.queued = true;
        planner_.Enqueue(agent.slot);
    }
}

// Called by the planner when a slot's turn comes; nothing is returned when the agent was removed
// or no longer wants a path.
std::optional<NavPathPlanner::Search> NavCrowd::BeginSearch(std::uint32_t slot) {
    NavCrowdAgent& a = *agents_[slot];
    if (!a.alive || !a.queued) {
        return std::nullopt;
    }
    // Cleared before the pending check, so that a later request can queue the slot again even when
    // this entry is dropped.
    a.queued = false;
    if (!a.pending) {
        return std::nullopt;
    }
    // Kept for FinishSearch, which may have to start the corridor where the search began.
    a.searchStart = a.position;
    return NavPathPlanner::Search{a.ticket, a.corridor.FirstPoly(), a.position, a.targetRef, a.target};
}

void NavCrowd::FinishSearch(std::uint32_t slot, std::uint64_t ticket, const NavPathPlanner::Result& result) {
    NavCrowdAgent& a = *agents_[slot];
    // Tickets are never shared between agents, so a result meant for a slot's former agent cannot
    // reach the new one.
    if (!a.alive || !a.pending || a.ticket != ticket) {
        return;
    }
    a.pending = false;
    if (result.polys.empty()) {
        Log().warn("nav crowd: found no path to ({}, {}, {})", a.target.x, a.target.y, a.target.z);
        ClearPath(a);
        return;
    }
    const auto& polys = result.polys;
    const bool reaches = polys.back() == a.targetRef;
    glm::vec3 end = a.target;
    if (!reaches) {
        // The path ends short of the target's polygon, so the corridor ends at that last polygon's
        // nearest point to the target.
        query_->closestPointOnPoly(polys.back(), &a.target.x, &end.x, nullptr);
    }
    // The agent may have walked on along its old path while the search ran over several updates.
    const auto here = std::find(polys.begin(), polys.end(), a.corridor.FirstPoly());
    // Drops the polygons already behind the agent: with path A, B, C, D and the agent now in B,
    // the corridor becomes B, C, D.
    if (here != polys.end()) {
        a.corridor.SetCorridor(&end.x, &*here, static_cast<int>(polys.end() - here));
    } else {
        // The agent has left the found path. The corridor starts at the old search start and is
        // walked to the agent's place, which links its polygon to the path. That walk can stop
        // short, so the agent takes the corridor's position to keep the two in agreement.
        a.corridor.Reset(polys.front(), &a.searchStart.x);
        a.corridor.SetCorridor(&end.x, polys.data(), static_cast<int>(polys.size()));
        a.corridor.MovePosition(&a.position.x, *query_, filter_, heights_);
        a.position = ToVec(a.corridor.Pos());
    }
    a.hasPath = true;
    a.partial = !reaches;
    a.truncated = result.truncated;
    a.replanTimer = 0.0f;
}

// Also drops a pending search, whose result FinishSearch then ignores. Velocity is not touched;
// Warp and SetEnabled zero it themselves.
void NavCrowd::ClearPath(NavCrowdAgent& agent) {
    agent.hasTarget = false;
    agent.pending = false;
    agent.hasPath = false;
    agent.partial = false;
    agent.truncated = false;
    agent.cornerCount = 0;
    agent.desiredVelocity = glm::vec3{0.0f};
    // Shrinks the corridor to the polygon underfoot, so position and first polygon must be up to
    // date before the call.
    agent.corridor.Reset(agent.corridor.FirstPoly(), &agent.position.x);
}

glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    if (a == nullptr || !a->OnMesh()) {
        return glm::vec3{INF};
    }
    if (!a->hasTarget) {
        return a->position;
    }
    // A finished search that could not reach the target reports where the path really ends. While
    // a search is pending, or was cut short by its limits, the wanted target is still the answer.
    if (a->hasPath && a->partial && !a->truncated && !a->pending) {
        return ToVec(a->corridor.Target());
    }
    return a->target;
}

void NavCrowd::ResetPath(NavAgentId id) {
    if (NavCrowdAgent* a = FindForCommand(id, "ResetPath")) {
        ClearPath(*a);
    }
}

bool NavCrowd::HasPath(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a != nullptr && a->hasPath;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a != nullptr && a->pending;
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    if (a == nullptr || !a->hasPath) {
        return NavPathStatus::Invalid;
    }
    return a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavCrowd::RemainingDistance(NavAgentId id) {
    const NavCrowdAgent* a = Find(id);
    if (a == nullptr || !a->hasPath) {
        // Infinity while the first path is pending keeps a test such as "remaining below 0.5" from
        // taking a waiting agent for one that has arrived.
        return a != nullptr && a->pending ? INF : 0.0f;
    }
    float points[REMAINING_CORNERS * 3];
    int count = 0;
    query_->findStraightPath(a->corridor.Pos(), a->corridor.Target(), a->corridor.Path(),
                             a->corridor.PathCount(), points, nullptr, nullptr, &count, REMAINING_CORNERS);
    float distance = 0.0f;
    glm::vec3 last = a->position;
    for (int i = 0; i < count; ++i) {
        // Corners 3 and then 4 apart add up to 7; if the search was cut short with the target 5
        // beyond, the result is 12.
        distance += glm::distance(last, ToVec(&points[i * 3]));
        last = ToVec(&points[i * 3]);
    }
    // What a cut-short search has not covered yet, as the crow flies.
    distance += glm::distance(last, a->truncated ? a->target : ToVec(a->corridor.Target()));
    return distance;
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    NavCrowdAgent* a = FindForCommand(id, "Warp");
    if (a == nullptr) {
        return false;
    }
    glm::vec3 snapped{0.0f};
    const dtPolyRef ref = SnapPoint(position, false, snapped);
    if (ref == 0) {
        Log().warn("nav crowd: cannot warp an agent to ({}, {}, {}): not near the walkable mesh", position.x,
                   position.y, position.z);
        return false;
    }
    // ClearPath resets the corridor from the position and first polygon, so both are set to the
    // new place first.
    a->position = snapped;
    a->corridor.Reset(ref, &snapped.x);
    ClearPath(*a);
    a->boundary.reset();
    a->boundaryValid = false;
    a->velocity = a->newVelocity = glm::vec3{0.0f};
    return true;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    if (NavCrowdAgent* a = FindForCommand(id, "SetStopped")) {
        // The path and any pending search are kept, unlike with ResetPath.
        a->stopped = stopped;
    }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a != nullptr && a->stopped;
}

void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
    NavCrowdAgent* a = FindForCommand(id, "SetEnabled");
    if (a == nullptr || a->enabled == enabled) {
        return;
    }
    a->enabled = enabled;
    if (!enabled) {
        // Enabling again does not bring the path back; the agent needs a new destination.
        ClearPath(*a);
        a->velocity = a->newVelocity = glm::vec3{0.0f};
    }
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a != nullptr && a->enabled;
}

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a != nullptr && a->OnMesh();
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a ? a->position : glm::vec3{0.0f};
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    return a ? a->velocity : glm::vec3{0.0f};
}

glm::quat NavCrowd::Rotation(NavAgentId id) const {
    const NavCrowdAgent* a = Find(id);
    // Yaw 0 faces +z and yaw 90 faces +x, matching SetRotation. An unknown id gives no rotation.
    return glm::angleAxis(glm::radians(a ? a->yaw : 0.0f), glm::vec3{0.0f, 1.0f, 0.0f});
}

void NavCrowd::SetRotation(NavAgentId id, const glm::quat& rotation) {
    NavCrowdAgent* a = FindForCommand(id, "SetRotation");
    const glm::vec3 forward = glm::normalize(rotation) * glm::vec3{0.0f, 0.0f, 1.0f};
    // Only the heading is kept. Looking almost straight up or down has none, so the old yaw stays.
    if (a != nullptr && glm::length(glm::vec2(forward.x, forward.z)) > MIN_HEADING) {
        a->yaw = glm::degrees(std::atan2(forward.x, forward.z));
    }
}

void NavCrowd::Update(float dt) {
    // Written as a negated test so that NaN is turned away too.
    if (!(dt > 0.0f) || !std::isfinite(dt) || query_ == nullptr) {
        return;
    }
    // The order matters: paths are checked before the planner runs, so a renewed search can start
    // in this update, and results come in before steering, so a new path is followed at once.
    CollectActive();
    CheckPaths(dt);
    planner_.Update(
        settings_.pathIterationsPerUpdate, [this](std::uint32_t slot) { return BeginSearch(slot); },
        [this](std::uint32_t slot, std::uint64_t ticket, const NavPathPlanner::Result& result) {
            FinishSearch(slot, ticket, result);
        });
    steering_.Step(active_, dt);
}

// active_ holds bare pointers and AddAgent may replace records between updates, so the list is
// rebuilt before each use. Agents past the limit, those in the highest slots, sit this update out.
void NavCrowd::CollectActive() {
    active_.clear();
    for (const auto& agent : agents_) {
        if (agent->alive && agent->enabled && agent->OnMesh() && active_.size() < MAX_ACTIVE) {
            active_.push_back(agent.get());
        }
    }
}

void NavCrowd::CheckPaths(float dt) {
    for (NavCrowdAgent* a : active_) {
        if (!a->hasPath || a->pending) {
            continue;
        }
        // Counts the time since the path arrived. A cut-short path is searched again once 0.5
        // seconds have passed and fewer than 10 polygons remain, so the agent can walk on
        // meanwhile and searches do not follow one another every frame.
        a->replanTimer += dt;
        if (a->truncated && a->params.autoRepath && a->replanTimer >= REPLAN_DELAY &&
            a->corridor.PathCount() < SHORT_CORRIDOR) {
            RequestPath(*a);
        }
    }
}

} // namespace engine
