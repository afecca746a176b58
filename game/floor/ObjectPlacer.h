#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace engine {
class MeshRenderer;
}

// Placing a new display stand: a translucent ghost of the chosen type hangs in front of the rig and shows
// whether the spot is free; confirming puts the real stand there, charges for it and registers it.
class ObjectPlacer : public engine::Component {
public:
    static void Reflect();

    engine::TemplateRef ghostPrefab;
    engine::TemplateRef placementPrefab;
    engine::Ref<engine::GameObject> ghostParent;
    bool placingObject = false;
    // Written every physics step by the ghost's GhostBase.
    bool validPlacement = false;
    int32_t baseIndex = 0;
    float offsetY = 0.0f;
    float rayDistance = 3.0f;
    engine::Material ghostMaterialValid;
    engine::Material ghostMaterialInvalid;
    bool wasValidPosition = false;
    // Not read by the placement logic.
    int32_t floorLayer = 14;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    // Our renderer draws skinned figures with the same mesh renderers; kept apart as the ghost's own list.
    std::vector<engine::Ref<engine::MeshRenderer>> sRenderers;
    engine::Ref<engine::GameObject> ghostInstance;

    // Every new ghost starts with the invalid look and is judged again from its first physics step.
    void startPlacing();
    void stopPlacing();
    // Places the stand while the ghost shows valid; with too little cash only shows the interface's
    // notEnoghCash. Callers read placingObject afterwards: false once the stand is placed.
    void performInteract();
    void setGhostMaterial(const engine::Material& material);

protected:
    void OnCreate() override;
    // A placement set in the editor starts here, once the registry's pool exists.
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void HoldGhost();
    void CollectRenderers(engine::GameObject& ghost);
    void ReturnGhost();
    void PlaceStand(engine::GameObject& stand);
};
