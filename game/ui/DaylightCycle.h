#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/Daylight.h"

#include <vector>

class DayClock;

// On the sun: turns it, colours it and the sky by the day clock's hour (Daylight), keeps the night's light
// while the clock is stopped for the night, and lights the street lamps from dusk. The lamps are groups of
// glowing meshes; each mesh takes the lamp level as its glow. Night lights (lit windows) are groups of
// glowing meshes that are clear by day: each takes the lamp level as its opacity.
class DaylightCycle : public engine::Component {
public:
    static void Reflect();

    engine::Ref<DayClock> clock;
    std::vector<engine::Ref<engine::GameObject>> lamps;
    std::vector<engine::Ref<engine::GameObject>> nightLights;

    // 0 at opening time to 1 at closing time and through the night.
    double DayShare() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Apply(const Daylight& light);
    std::vector<engine::Ref<engine::MeshRenderer>> lampMeshes_;
    std::vector<engine::Ref<engine::MeshRenderer>> nightLightMeshes_;
};
