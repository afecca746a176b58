/*
 * Turns the day clock's share of the day into a scene's light on every frame. OnFirstFrame gathers
 * the lamp and window meshes once, and from then on each frame computes a Daylight from DayShare
 * and hands it to Apply, which writes it to the transform, the Light beside it and the gathered
 * meshes.
 */
#include "game/ui/DaylightCycle.h"

#include "engine/core/Transform.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Light.h"
#include "game/ui/DayClock.h"

void DaylightCycle::Reflect() {
    engine::Reflection::Instance()
        .Register<DaylightCycle>("DaylightCycle")
        .Field("clock", &DaylightCycle::clock)
        .Field("lamps", &DaylightCycle::lamps)
        .Field("nightLights", &DaylightCycle::nightLights);
}

// A missing clock, or one whose object is not active in the scene, counts as 1.0, the closing
// hour, so the night look holds without a running clock.
double DaylightCycle::DayShare() const {
    const DayClock* day = clock.Get();
    return day && day->GetGameObject().ActiveInScene() ? day->DayShare() : 1.0;
}

namespace {

std::vector<engine::Ref<engine::MeshRenderer>>
MeshesUnder(const std::vector<engine::Ref<engine::GameObject>>& groups) {
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    for (const auto& group : groups) {
        if (engine::GameObject* object = group.Get()) {
            for (engine::MeshRenderer* mesh : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                meshes.emplace_back(mesh);
            }
        }
    }
    return meshes;
}

} // namespace

// The groups are searched only here, so meshes added to them later stay unlit by this component.
void DaylightCycle::OnFirstFrame() {
    lampMeshes_ = MeshesUnder(lamps);
    nightLightMeshes_ = MeshesUnder(nightLights);
    Apply(Daylight::At(DayShare()));
}

void DaylightCycle::OnFrame() {
    Apply(Daylight::At(DayShare()));
}

void DaylightCycle::Apply(const Daylight& light) {
    GetTransform().SetEulerAngles({light.elevation, light.heading, 0.0f});
    if (auto* sun = GetGameObject().GetComponent<engine::Light>()) {
        sun->color = light.sun;
        sun->intensity = light.intensity;
        sun->ambientColor = light.ambient;
        sun->skyColor = light.sky;
        sun->horizonColor = light.horizon;
    }
    // Each reference is resolved again on every frame, because a mesh may be gone since it was
    // gathered.
    for (const auto& lamp : lampMeshes_) {
        if (engine::MeshRenderer* mesh = lamp.Get()) {
            mesh->material.emission = light.lampLevel;
        }
    }
    for (const auto& window : nightLightMeshes_) {
        if (engine::MeshRenderer* mesh = window.Get()) {
            mesh->material.color.a = light.lampLevel;
        }
    }
}
