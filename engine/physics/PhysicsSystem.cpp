/*
 * Mirrors colliders into a world of bodies and carries the results back to the scene. Each
 * collider has an entry whose slot number is its body's owner value, which is how ColliderOf turns
 * hits and contacts back into colliders. Sync pushes scene changes to a body; Integrate syncs,
 * steps, writes positions and velocities back and takes the contacts that RunPhase delivers in the
 * events phase. Queries and character moves sync first if the frame or step counter has moved on.
 * Changes to carriers raise carrierChanges_, so that cached lookups are renewed.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

// The component that moves a collider and hears its trigger moments besides the collider's own object: the
// nearest active Rigidbody or CharacterMover up the parent chain (a Rigidbody first where an object has
// both).
Component* FindCarrier(const GameObject& object) {
    // The search starts at the collider's own object and passes over inactive carriers, so
    // disabling a Rigidbody hands its colliders to the next active carrier above, if there is one.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        if (auto* rigidbody = o.GetComponent<Rigidbody>(); rigidbody && rigidbody->IsActiveAndEnabled()) {
            return rigidbody;
        }
        if (auto* mover = o.GetComponent<CharacterMover>(); mover && mover->IsActiveAndEnabled()) {
            return mover;
        }
    }
    return nullptr;
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    const PhysicsSettings settings = PhysicsSettings::Load(world);
    bodies_.SetLayerCollisions(settings.layers);
    bodies_.SetGravity(settings.gravity);
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders outliving the system (never expected: the World destroys its scene first) must not reach it.
    for (Entry& entry : entries_) {
        if (entry.collider) {
            entry.collider->body_ = BodyId{};
        }
    }
}

void PhysicsSystem::RunPhase(FramePhase phase) {
    if (phase == FramePhase::PhysicsIntegrate) {
        Integrate();
    } else if (phase == FramePhase::PhysicsEvents) {
        // Ended contacts are told first, then new ones, and staying ones last.
        Deliver(bodies_.Left(), &SceneDispatch::TriggerLeft);
        Deliver(bodies_.Entered(), &SceneDispatch::TriggerEntered);
        Deliver(bodies_.Staying(), &SceneDispatch::TriggerStaying);
    }
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask, QueryTriggers triggers) {
    SyncIfStale();
    const std::optional<RayHit> hit = bodies_.RayCast(origin, direction, maxDistance, mask, triggers);
    // A hit that no longer leads to an active collider counts as a miss; the ray is not continued
    // behind it.
    Collider* collider = hit ? ColliderOf(hit->body) : nullptr;
    if (!collider) {
        return std::nullopt;
    }
    return RaycastHit{collider, hit->point, hit->normal, hit->distance};
}

std::optional<RaycastHit> PhysicsSystem::SphereCast(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) {
    SyncIfStale();
    const std::optional<RayHit> hit =
        bodies_.SphereCast(origin, radius, direction, maxDistance, mask, triggers);
    Collider* collider = hit ? ColliderOf(hit->body) : nullptr;
    if (!collider) {
        return std::nullopt;
    }
    return RaycastHit{collider, hit->point, hit->normal, hit->distance};
}

size_t PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                                    LayerMask mask, QueryTriggers triggers) {
    SyncIfStale();
    // The scratch buffer grows but never shrinks, so the span below is cut to the caller's size:
    // after a query for 64 results, one for 8 uses just the first 8 places.
    if (overlapScratch_.size() < results.size()) {
        overlapScratch_.resize(results.size());
    }
    const size_t found = bodies_.OverlapSphere(
        center, radius, std::span(overlapScratch_.data(), results.size()), mask, triggers);
    size_t written = 0;
    for (size_t i = 0; i < found; ++i) {
        if (Collider* collider = ColliderOf(overlapScratch_[i])) {
            // Bodies without an active collider are skipped and the results close up, so fewer may
            // be written than were found.
            results[written++] = collider;
        }
    }
    return written;
}

void PhysicsSystem::SyncTransforms() {
    // Syncs unconditionally. The stamps then let queries skip the work until a counter moves on,
    // so a transform changed in between is not seen by a ray cast unless this is called again.
    SyncAll();
    syncedFrame_ = world_.GetTime().frameCount;
    syncedStep_ = world_.GetTime().physicsStepCount;
}

void PhysicsSystem::Activate(Collider& collider) {
    // The body is made on the first activation and kept while the collider is off, so its handle
    // stays the same when it comes back.
    if (!collider.body_.IsValid()) {
        size_t slot = entries_.size();
        if (!freeEntries_.empty()) {
            slot = freeEntries_.back();
            freeEntries_.pop_back();
        } else {
            entries_.emplace_back();
        }
        BodyDesc desc;
        desc.owner = slot;
        // Created switched off, since it has no placement yet; the Sync below supplies one.
        desc.enabled = false;
        collider.slot_ = slot;
        collider.body_ = bodies_.CreateBody(desc);
        entries_[slot] = Entry{};
        entries_[slot].collider = &collider;
        entries_[slot].body = collider.body_;
    }
    // A collider that comes on may become the first solid one of its rigid body. Counted before
    // Sync, which reads the cached carrier.
    ++carrierChanges_;
    Entry& entry = entries_[collider.slot_];
    entry.active = true;
    // Placed before it is switched on, so it never shows up where it was when it went off.
    Sync(entry);
    bodies_.SetEnabled(entry.body, true);
}

void PhysicsSystem::Deactivate(Collider& collider) {
    if (!collider.body_.IsValid()) {
        return;
    }
    ++carrierChanges_;
    Entry& entry = entries_[collider.slot_];
    entry.active = false;
    // The entry keeps no pointer to a rigid body that may go away while the collider is off.
    entry.swept = nullptr;
    bodies_.SetEnabled(entry.body, false);
}

void PhysicsSystem::Remove(Collider& collider) {
    if (!collider.body_.IsValid()) {
        return;
    }
    // The handle is needed to destroy the body, so it is cleared last. Once it is invalid, a later
    // Deactivate or Remove returns at once.
    bodies_.DestroyBody(collider.body_);
    entries_[collider.slot_] = Entry{};
    freeEntries_.push_back(collider.slot_);
    collider.body_ = BodyId{};
}

void PhysicsSystem::Activate(Rigidbody& rigidbody) {
    ++carrierChanges_;
    // This list serves the free-flight loop in Integrate; rigid bodies with a swept collider are
    // moved through their entries.
    rigidbodies_.push_back(Body{&rigidbody});
}

void PhysicsSystem::Deactivate(Rigidbody& rigidbody) {
    ++carrierChanges_;
    std::erase_if(rigidbodies_, [&](const Body& body) { return body.rigidbody == &rigidbody; });
}

MoveResult PhysicsSystem::Move(CharacterMover& mover, const glm::vec3& displacement) {
    Transform& transform = mover.GetTransform();
    Collider* collider = Collider::FirstSolid(mover.GetGameObject());
    if (!collider || !collider->body_.IsValid()) {
        // Nothing to sweep: the character goes where it is told.
        transform.Translate(displacement);
        MoveResult result;
        result.moved = displacement;
        return result;
    }
    // The move runs against the scene as it is now, like a query.
    SyncIfStale();
    Entry& entry = entries_[collider->slot_];
    // Needed even when nothing counted as stale: the object may have been moved, resized or turned
    // since the last sync in this same step.
    Sync(entry);
    const MoveResult result = bodies_.MoveCharacter(entry.body, displacement, mover.stepOffset);
    entry.position = bodies_.Position(entry.body);
    // The body sits at the collider's centre, not at the object's origin. With an offset of (0, 1,
    // 0), a body that ends at (3, 1, 0) puts the object at (3, 0, 0).
    transform.SetPosition(entry.position - entry.offset);
    return result;
}

const PhysicsSystem::Carrier& PhysicsSystem::CarrierOf(Entry& entry) {
    Carrier& carrier = entry.carrier;
    const uint64_t version = CarrierVersion();
    // The parent chain is walked once per version, so whatever can alter the answer has to change
    // the version.
    if (carrier.resolvedAt != version) {
        carrier.resolvedAt = version;
        carrier.component = FindCarrier(entry.collider->GetGameObject());
        carrier.rigidbody = dynamic_cast<Rigidbody*>(carrier.component);
        // At most one collider per rigid body qualifies, and it sits on the rigid body's own
        // object. Integrate relies on that when it subtracts the entry's offset to place the
        // object.
        carrier.sweepable =
            carrier.rigidbody && Collider::FirstSolid(carrier.rigidbody->GetGameObject()) == entry.collider;
    }
    return carrier;
}

void PhysicsSystem::Sync(Entry& entry) {
    Collider& collider = *entry.collider;
    const GameObject& object = collider.GetGameObject();
    // The entry holds what was last pushed to the body, and most setters below run only on a
    // difference.
    if (collider.isTrigger != entry.trigger) {
        // Which collider a body sweeps depends on which are solid.
        ++carrierChanges_;
        entry.trigger = collider.isTrigger;
        bodies_.SetTrigger(entry.body, collider.isTrigger);
    }
    const Carrier& carrier = CarrierOf(entry);
    Rigidbody* rigidbody = carrier.rigidbody;
    // Just the swept collider is dynamic. A rigid body with a solid box and a trigger sphere gets
    // a dynamic box and a kinematic sphere that follows through the transform.
    const bool dynamic = carrier.sweepable && !rigidbody->isKinematic;
    entry.swept = dynamic ? rigidbody : nullptr;
    const BodyKind kind = dynamic             ? BodyKind::Dynamic
                          : carrier.component ? BodyKind::Kinematic
                                              : BodyKind::Static;
    if (kind != entry.kind) {
        entry.kind = kind;
        bodies_.SetKind(entry.body, kind);
    }
    if (object.Layer() != entry.layer) {
        entry.layer = object.Layer();
        bodies_.SetLayer(entry.body, entry.layer);
    }
    // Colliders of one carrier never meet each other; its address is a fine key while it lives.
    if (const auto group = reinterpret_cast<uintptr_t>(carrier.component); group != entry.group) {
        entry.group = group;
        bodies_.SetGroup(entry.body, group);
    }

    const Transform& transform = object.GetTransform();
    // The scale is read again only when the object moved; the collider's own size may change any time.
    const bool moved = transform.ChangeCount() != entry.placedAt;
    if (moved) {
        // Taken absolute because a mirrored object would give negative sizes: a unit box at scale
        // -2 would have a half extent of -1.
        entry.scale = glm::abs(transform.LossyScale());
    }
    const Shape shape = collider.WorldShape(entry.scale);
    if (shape != entry.shape) {
        entry.shape = shape;
        bodies_.SetShape(entry.body, shape);
    }
    // Only what moved (or had its centre changed) is placed again.
    if (moved || collider.center != entry.center) {
        entry.placedAt = transform.ChangeCount();
        entry.center = collider.center;
        const glm::vec3 position = transform.TransformPoint(collider.center);
        const glm::quat rotation = transform.Rotation();
        entry.offset = position - transform.Position();
        // After a step or a character move the entry already holds the body's new position, so a
        // transform that merely received it does not place the body a second time.
        if (position != entry.position || rotation != entry.rotation) {
            entry.position = position;
            entry.rotation = rotation;
            bodies_.SetTransform(entry.body, position, rotation);
        }
    }
    if (entry.swept) {
        // The component's velocity is the one game code edits, so it goes in before the step and
        // Integrate reads the result back.
        bodies_.SetVelocity(entry.body, rigidbody->velocity);
        bodies_.SetUseGravity(entry.body, rigidbody->useGravity);
    }
}

void PhysicsSystem::SyncAll() {
    for (Entry& entry : entries_) {
        if (entry.active) {
            Sync(entry);
        }
    }
}

void PhysicsSystem::SyncMoved() {
    for (Entry& entry : entries_) {
        // Looks at transforms alone, so a changed size or trigger flag is not noticed here. That
        // is enough within a step, where SyncAll has just run.
        if (entry.active && entry.collider->GetTransform().ChangeCount() != entry.placedAt) {
            Sync(entry);
        }
    }
}

void PhysicsSystem::SyncIfStale() {
    const Time& time = world_.GetTime();
    if (time.frameCount != syncedFrame_ || time.physicsStepCount != syncedStep_) {
        SyncTransforms();
    }
}

void PhysicsSystem::Integrate() {
    // Not left to the stale check, because a query earlier in this step may have stamped the
    // counters before later changes.
    SyncAll();
    const float dt = static_cast<float>(world_.GetTime().fixedDeltaTime);
    bodies_.Integrate(dt);

    bool moved = false;
    for (Entry& entry : entries_) {
        if (entry.active && entry.swept) {
            entry.swept->velocity = bodies_.Velocity(entry.body);
            // Recorded before the object is placed, so the following sync can tell that the body
            // is already there.
            entry.position = bodies_.Position(entry.body);
            entry.swept->GetTransform().SetPosition(entry.position - entry.offset);
            moved = true;
        }
    }
    // A dynamic body with nothing solid to sweep flies free.
    for (Body& body : rigidbodies_) {
        Rigidbody* rigidbody = body.rigidbody;
        // Whether a solid collider exists is cached under the same version as the carriers.
        if (body.resolvedAt != CarrierVersion()) {
            body.resolvedAt = CarrierVersion();
            body.hasSolid = Collider::FirstSolid(rigidbody->GetGameObject()) != nullptr;
        }
        if (!rigidbody->isKinematic && !body.hasSolid) {
            if (rigidbody->useGravity) {
                // Velocity changes before position: from rest with gravity -9.81 and dt 0.02 it
                // becomes -0.1962, and the object drops 0.003924 in this step.
                rigidbody->velocity += bodies_.Gravity() * dt;
            }
            rigidbody->GetTransform().Translate(rigidbody->velocity * dt);
            moved = true;
        }
    }
    // Whatever hangs below a moved body follows it before contacts are taken; nothing else changed since the
    // step began.
    if (moved) {
        SyncMoved();
    }
    // Comes after the moved objects are synced; otherwise a trigger below a moving body would be
    // tested where it was before the step.
    bodies_.UpdateContacts();
    syncedFrame_ = world_.GetTime().frameCount;
    syncedStep_ = world_.GetTime().physicsStepCount;
}

void PhysicsSystem::Deliver(std::span<const TriggerContact> contacts, Moment moment) {
    for (const TriggerContact& contact : contacts) {
        // The trigger's side hears of the contact first, then the other. Each break drops the rest
        // of this contact, the second side included, and goes on with the next one.
        for (const bool triggerSide : {true, false}) {
            Collider* self = ColliderOf(triggerSide ? contact.trigger : contact.other);
            if (!self) {
                break;
            }
            GameObject& own = self->GetGameObject();
            Component* carrier = CarrierOf(entries_[self->slot_]).component;
            if (!Notify(own, contact, triggerSide, moment)) {
                break;
            }
            // A carrier on the collider's own object was already reached by the first Notify and
            // would hear the moment twice.
            if (carrier && &carrier->GetGameObject() != &own &&
                !Notify(carrier->GetGameObject(), contact, triggerSide, moment)) {
                break;
            }
        }
    }
}

bool PhysicsSystem::Notify(GameObject& target, const TriggerContact& contact, bool triggerSide,
                           Moment moment) {
    // Walks by index and fetches the list anew each round, because a handler may add or remove
    // components and invalidate an iterator.
    for (size_t i = 0;; ++i) {
        // A handler may switch either collider off or clear the scene (target and all): the contact ends
        // here.
        Collider* self = ColliderOf(triggerSide ? contact.trigger : contact.other);
        Collider* other = ColliderOf(triggerSide ? contact.other : contact.trigger);
        if (!self || !other) {
            return false;
        }
        // Tested after the colliders, so the target is not touched once the contact has ended.
        // True therefore also means that both colliders survived the last handler.
        if (i >= target.Components().size()) {
            return true;
        }
        Component& component = *target.Components()[i];
        if (component.IsActiveAndEnabled()) {
            moment(component, *other);
        }
    }
}

Collider* PhysicsSystem::ColliderOf(BodyId body) const {
    if (!bodies_.Exists(body)) {
        return nullptr;
    }
    const size_t slot = bodies_.Owner(body);
    if (slot >= entries_.size()) {
        return nullptr;
    }
    const Entry& entry = entries_[slot];
    // The slot may have gone to another collider since, so the full handle is compared. A collider
    // that is switched off reads as gone, which also keeps moments from reaching it.
    return entry.active && entry.body == body ? entry.collider : nullptr;
}

} // namespace engine
