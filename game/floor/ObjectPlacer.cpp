/*
 * Takes a stand from translucent ghost to paid and registered object. startPlacing hangs a pooled
 * ghost under the holder; each physics step then turns validPlacement, written from the ghost's
 * side, into a material and into wasValidPosition, which performInteract demands before it charges
 * and places. The ghost goes back to the pool when placing stops, restarts or succeeds.
 * startPlacing does not set placingObject: the caller must, because without it the ghost is
 * neither repainted nor placeable.
 */
#include "game/floor/ObjectPlacer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRefCodec.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Wallet.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"

namespace {
// The ghost templates are authored lying in this frame under the rig.
constexpr engine::Vec3 GHOST_ANGLES{-90.0f, 0.0f, 90.0f};

// Whether the renderer draws part of an animated figure inside the ghost (our skinned meshes).
bool InFigure(engine::GameObject& object, const engine::GameObject& ghost) {
    // The walk includes the ghost itself and stops there, so an Animator on the ghost counts while
    // one higher up, on the rig, does not.
    for (engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<engine::Animator>()) {
            return true;
        }
        if (&t->GetGameObject() == &ghost) {
            break;
        }
    }
    return false;
}
} // namespace

void ObjectPlacer::Reflect() {
    engine::Reflection::Instance()
        .Register<ObjectPlacer>("ObjectPlacer")
        .Field("ghostPrefab", &ObjectPlacer::ghostPrefab)
        .Field("placementPrefab", &ObjectPlacer::placementPrefab)
        .Field("ghostParent", &ObjectPlacer::ghostParent, engine::FIELD_RUNTIME)
        .Field("placingObject", &ObjectPlacer::placingObject)
        .Field("validPlacement", &ObjectPlacer::validPlacement, engine::FIELD_RUNTIME)
        .Field("baseIndex", &ObjectPlacer::baseIndex)
        .Field("offsetY", &ObjectPlacer::offsetY)
        .Field("rayDistance", &ObjectPlacer::rayDistance)
        .Field("ghostMaterialValid", &ObjectPlacer::ghostMaterialValid)
        .Field("ghostMaterialInvalid", &ObjectPlacer::ghostMaterialInvalid)
        .Field("wasValidPosition", &ObjectPlacer::wasValidPosition, engine::FIELD_RUNTIME)
        .Field("floorLayer", &ObjectPlacer::floorLayer)
        .Field("renderers", &ObjectPlacer::renderers, engine::FIELD_RUNTIME)
        .Field("sRenderers", &ObjectPlacer::sRenderers, engine::FIELD_RUNTIME)
        .Field("ghostInstance", &ObjectPlacer::ghostInstance, engine::FIELD_RUNTIME)
        .Operation("startPlacing", &ObjectPlacer::startPlacing)
        .Operation("stopPlacing", &ObjectPlacer::stopPlacing)
        .Operation("performInteract", &ObjectPlacer::performInteract)
        .Operation("setGhostMaterial", &ObjectPlacer::setGhostMaterial);
}

void ObjectPlacer::OnCreate() {
    // The placer's own object is the holder, so the ghost follows it as it moves and turns.
    ghostParent = &GetGameObject();
}

void ObjectPlacer::OnFirstFrame() {
    if (placingObject) {
        startPlacing();
    }
}

void ObjectPlacer::OnPhysicsStep() {
    if (!placingObject) {
        return;
    }
    // Repeated every step so that a change to offsetY or rayDistance also moves a ghost that is
    // already out.
    HoldGhost();
    // Materials are swapped only when the verdict changes. wasValidPosition records the look now
    // shown, so performInteract goes by what the player sees and not by a newer verdict.
    if (validPlacement && !wasValidPosition) {
        setGhostMaterial(ghostMaterialValid);
        wasValidPosition = true;
    } else if (!validPlacement && wasValidPosition) {
        setGhostMaterial(ghostMaterialInvalid);
        wasValidPosition = false;
    }
}

void ObjectPlacer::startPlacing() {
    if (!GameManager::objectPool) {
        engine::Log().error("ObjectPlacer on '{}': no registry pool to take a ghost from",
                            GetGameObject().Path());
        return;
    }
    // A ghost still out from an earlier start would otherwise hang in front of the rig for good.
    ReturnGhost();
    engine::GameObject* ghost = GameManager::objectPool->GetObject(ghostPrefab);
    if (!ghost) {
        return;
    }
    // Must be set before HoldGhost, which finds the ghost through this field and does nothing
    // while it is empty.
    ghostInstance = ghost;
    engine::Transform& holder = ghostParent ? ghostParent->GetTransform() : GetTransform();
    ghost->GetTransform().SetParent(&holder, false);
    ghost->GetTransform().SetLocalEulerAngles(GHOST_ANGLES);
    HoldGhost();
    ghost->SetActive(true);
    // Has to come before setGhostMaterial, which paints just the renderers in these lists.
    CollectRenderers(*ghost);
    // Validity left over from the last ghost says nothing about this spot.
    wasValidPosition = false;
    validPlacement = false;
    // OnPhysicsStep repaints only on a change, so with both flags false nothing else would apply
    // the invalid look, and a reused ghost could still wear the valid material from its last
    // placement.
    setGhostMaterial(wasValidPosition ? ghostMaterialValid : ghostMaterialInvalid);
}

void ObjectPlacer::stopPlacing() {
    placingObject = false;
    ReturnGhost();
}

void ObjectPlacer::performInteract() {
    // stopPlacing leaves wasValidPosition as it was, so that flag alone could still say yes after
    // the ghost is gone; the other two conditions rule this out.
    const bool canPlace = wasValidPosition && placingObject && ghostInstance;
    if (!canPlace) {
        DelegatesManager::TryPlacingCarBase(false);
        return;
    }
    GameSettingsData& settings = GameSettingsData::Instance();
    const CarBase* type = settings.CarBaseAt(baseIndex);
    // An index without a stand type ends the attempt before any cash is touched.
    if (!type) {
        return;
    }
    // Cash may have fallen since the placement started; the cash setter's clamp would give the stand away.
    if (settings.Cash() < Decimal(type->basePrice)) {
        // Cash equal to the price is enough: with a price of 500, 500 passes and 499 ends here.
        // The ghost stays out and placingObject stays true, so the player can confirm again later.
        if (GUIManage* ui = GUIManage::Instance; ui && ui->notEnoghCash) {
            ui->notEnoghCash->SetActive(true);
        } else {
            engine::Log().warn("ObjectPlacer on '{}': too little cash for '{}' and no notice to show",
                               GetGameObject().Path(), type->baseName);
        }
        return;
    }
    if (!GameManager::Instance || !GameManager::objectPool) {
        engine::Log().error("ObjectPlacer on '{}': no registry to place the stand with",
                            GetGameObject().Path());
        return;
    }
    // Taken out before the charge, so a stand that cannot be created ends the attempt with no cash
    // moved.
    engine::GameObject* stand = GameManager::objectPool->GetObject(placementPrefab);
    if (!stand) {
        return;
    }
    // The price goes in negated, so a stand costing 500 is a trade of -500. Whatever may happen
    // only together with the payment belongs inside the callback.
    const TradeResult paid = Wallet::Trade(-Decimal(type->basePrice), TradeReason::StandPlaced, [&] {
        DelegatesManager::TryPlacingCarBase(true);
        placingObject = false;
        // Copies the ghost's position and rotation, so it must run before ReturnGhost, which
        // empties ghostInstance.
        PlaceStand(*stand);
        ReturnGhost();
    });
    if (paid != TradeResult::Done) {
        // Nothing was placed: the stand taken out for it goes back.
        GameManager::objectPool->ReturnObject(stand);
    }
}

void ObjectPlacer::setGhostMaterial(const engine::Material& material) {
    for (const auto* list : {&renderers, &sRenderers}) {
        for (const auto& renderer : *list) {
            if (renderer) {
                renderer->material = material;
            }
        }
    }
}

void ObjectPlacer::HoldGhost() {
    // With the default offsetY of 0 and rayDistance of 3 the ghost sits at (0, 0, 3) in its
    // holder's frame.
    if (engine::GameObject* ghost = ghostInstance.Get()) {
        ghost->GetTransform().SetLocalPosition({0.0f, offsetY, rayDistance});
    }
}

void ObjectPlacer::CollectRenderers(engine::GameObject& ghost) {
    renderers.clear();
    sRenderers.clear();
    // Each renderer goes into exactly one of the two lists; setGhostMaterial paints both alike.
    for (engine::MeshRenderer* renderer : ghost.GetComponentsInChildren<engine::MeshRenderer>()) {
        (InFigure(renderer->GetGameObject(), ghost) ? sRenderers : renderers).emplace_back(renderer);
    }
}

void ObjectPlacer::ReturnGhost() {
    engine::GameObject* ghost = ghostInstance.Get();
    // The handle and the lists are dropped first, so this placer no longer moves or repaints an
    // object that the pool may hand out again.
    ghostInstance = nullptr;
    renderers.clear();
    sRenderers.clear();
    if (!ghost) {
        return;
    }
    if (GameManager::objectPool) {
        GameManager::objectPool->ReturnObject(ghost);
    } else {
        engine::Log().warn("ObjectPlacer on '{}': no registry pool to return the ghost to; hidden instead",
                           GetGameObject().Path());
        ghost->SetActive(false);
    }
}

// Uses the registry and the ghost without checking them; performInteract has tested both before
// starting the trade.
void ObjectPlacer::PlaceStand(engine::GameObject& stand) {
    GameManager& registry = *GameManager::Instance;
    const engine::Transform& ghost = ghostInstance->GetTransform();
    engine::Transform* parent = registry.basesParant ? &registry.basesParant->GetTransform() : nullptr;
    if (!parent) {
        engine::Log().warn("ObjectPlacer on '{}': the registry has no basesParant; '{}' placed at the root",
                           GetGameObject().Path(), stand.Name());
    }
    stand.GetTransform().SetParent(parent, false);
    // Written after the parent is set, so the stand takes the ghost's pose whatever the parent's
    // own transform is.
    stand.GetTransform().SetPositionAndRotation(ghost.Position(), ghost.Rotation());
    stand.SetActive(true);
    // The handler may sit on a child of the stand, so the whole hierarchy is searched.
    if (BaseHandler* handler = stand.GetComponentInChildren<BaseHandler>()) {
        registry.AddBaseToList(handler);
    } else {
        engine::Log().error("ObjectPlacer on '{}': placed '{}' has no BaseHandler to register",
                            GetGameObject().Path(), stand.Name());
    }
}
