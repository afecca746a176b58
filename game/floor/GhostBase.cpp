/*
 * Decides whether a placement ghost's spot is free by collecting the colliders in a sphere around
 * it and writing the verdict to the active placement tool's validPlacement. The verdict is rebuilt
 * from scratch on each physics step: it starts as true and a single blocking collider turns it
 * false. The tool reads the flag in its own physics step, so its reaction can lag a step behind,
 * depending on which of the two runs first.
 */
#include "game/floor/GhostBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPlacer.h"

namespace {
constexpr size_t INITIAL_HITS = 32;
} // namespace

void GhostBase::Reflect() {
    engine::Reflection::Instance()
        .Register<GhostBase>("GhostBase")
        .Field("layer", &GhostBase::layer)
        .Field("spherePosition", &GhostBase::spherePosition, engine::FIELD_RUNTIME)
        .Field("m_Radius", &GhostBase::m_Radius)
        .Field("hitColliders", &GhostBase::hitColliders, engine::FIELD_RUNTIME);
}

void GhostBase::OnActivate() {
    reportedNoPlacer_ = false;
}

void GhostBase::OnPhysicsStep() {
    spherePosition = GetTransform().Position();
    FindHits();
    ObjectPlacer* placer = GameManager::objectPlacer.Get();
    if (!placer) {
        // Logged once per activation instead of on every physics step; OnActivate arms it again.
        if (!reportedNoPlacer_) {
            engine::Log().warn("GhostBase on '{}': no active placement tool to tell", GetGameObject().Path());
            reportedNoPlacer_ = true;
        }
        return;
    }
    placer->validPlacement = true;
    for (const auto& hit : hitColliders) {
        if (hit && Blocks(*hit)) {
            placer->validPlacement = false;
        }
    }
}

void GhostBase::FindHits() {
    // The array needs a size before the loop below: doubling zero stays zero, and the loop would
    // not end.
    if (scratch_.empty()) {
        scratch_.resize(INITIAL_HITS);
    }
    auto& physics = GetWorld().System<engine::PhysicsSystem>();
    size_t found = physics.OverlapSphere(spherePosition, m_Radius, scratch_);
    // A full array may have left colliders out; every one found counts, so ask again with room for more.
    while (found == scratch_.size()) {
        // With 32 slots and 40 colliders the first query reports 32, the array grows to 64, and
        // the second reports 40 and ends the loop.
        scratch_.resize(scratch_.size() * 2);
        found = physics.OverlapSphere(spherePosition, m_Radius, scratch_);
    }
    hitColliders.clear();
    // Slots from `found` on may still hold pointers from an earlier query and must not be read.
    for (size_t i = 0; i < found; ++i) {
        hitColliders.emplace_back(scratch_[i]);
    }
}

bool GhostBase::Blocks(const engine::Collider& collider) const {
    const engine::GameObject& object = collider.GetGameObject();
    // `layer` is a bit mask: with the value 8, a collider on layer 3 shifts bit 3 down to bit 0
    // and is ignored.
    if ((layer >> static_cast<uint32_t>(object.Layer())) & 1u) {
        return false;
    }
    // The ghost's own colliders, and those of the placer and rig it hangs from, are always in the sphere.
    const engine::Transform& ghost = GetTransform();
    const engine::Transform& other = object.GetTransform();
    // Both directions are needed: the first test covers objects below the ghost, the second those
    // above it. Another child of the same holder is neither, so it blocks.
    return !other.IsChildOf(ghost) && !ghost.IsChildOf(other);
}
