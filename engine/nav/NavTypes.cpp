/*
 * Maps string names to the members of two navigation components, building each component's entry
 * in one chained call.
 */
#include "engine/nav/NavTypes.h"

#include "engine/data/TypeBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

// Goes through the single shared Reflection instance, so it takes no arguments and leaves its
// result there.
void RegisterNavTypes() {
    auto& r = Reflection::Instance();
    // The strings are separate from the C++ names: renaming a member leaves its registered name as
    // it was until the string is changed too.
    r.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("autoRepath", &NavMeshAgent::autoRepath)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Operation("SetDestination", &NavMeshAgent::SetDestination)
        .Operation("ResetPath", &NavMeshAgent::ResetPath)
        .Operation("Warp", &NavMeshAgent::Warp);
    r.Register<NavMeshSurface>("NavMeshSurface")
        .Field("walkable", &NavMeshSurface::walkable)
        .Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size);
}

} // namespace engine
