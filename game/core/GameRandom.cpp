/*
 * Looks up the current World on each call, falling back to one static generator and warning every
 * time.
 */
#include "game/core/GameRandom.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

engine::Random& GameRandom() {
    if (engine::World* world = engine::World::Current()) {
        return world->GetRandom();
    }
    static engine::Random orphan;
    engine::Log().warn("random number drawn without a running world; a generator of its own serves it");
    return orphan;
}
