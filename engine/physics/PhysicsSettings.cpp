/*
 * Reads the physics settings from JSON on top of the defaults, so every early return still gives a
 * usable result. The two fields are read independently: an error in one is logged and does not
 * stop the other.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonCodec.h"

#include <vector>

namespace engine {

PhysicsSettings PhysicsSettings::Load(World& world, const std::string& relativePath) {
    PhysicsSettings settings;
    if (!Assets::Exists(relativePath)) {
        return settings;
    }
    const auto json = Assets::LoadJson(relativePath);
    if (!json || !json->is_object()) {
        Log().error("{}: expected an object; physics keeps its defaults", relativePath);
        return settings;
    }
    const ReadContext ctx(world, relativePath);
    std::string error;
    if (json->contains("ignoredLayerPairs")) {
        // Read as lists of any length rather than fixed pairs, so one malformed entry can be
        // dropped without losing the rest: [[8, 9], [1, 2, 3]] still ignores 8 with 9.
        std::vector<std::vector<int>> pairs;
        if (!JsonCodec<std::vector<std::vector<int>>>::Read(pairs, (*json)["ignoredLayerPairs"], ctx,
                                                            error)) {
            Log().error("{}: ignoredLayerPairs: {}", relativePath, error);
        } else {
            std::vector<LayerCollisionTable::LayerPair> ignored;
            for (const auto& pair : pairs) {
                if (pair.size() != 2) {
                    Log().error("{}: ignoredLayerPairs: every entry is two layers", relativePath);
                    continue;
                }
                ignored.push_back({pair[0], pair[1]});
            }
            // Layers outside 0..31 are not checked here; the table logs and skips such pairs.
            settings.layers = LayerCollisionTable::FromIgnoredPairs(ignored);
        }
    }
    if (json->contains("gravity") &&
        !JsonCodec<Vec3>::Read(settings.gravity, (*json)["gravity"], ctx, error)) {
        Log().error("{}: gravity: {}", relativePath, error);
    }
    return settings;
}

} // namespace engine
