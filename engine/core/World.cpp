/*
 * Owns the scene's objects and systems, and drives the components' lifecycle, the frame loop and
 * destruction. Changes to objects come in through SyncLifecycle and SyncComponent, which compare
 * each component's flags with the state it should be in, call the moments it is due and enter it
 * in the lists that Step later walks. An open Batch postpones that until it ends. Destroy only
 * marks and lists its target; DestroyDoomed does the removal, in Step and in ClearScene. Lists
 * that may be walked while they change get null holes instead of erasures, and are closed up
 * between passes.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
World* currentWorld = nullptr;
}

size_t NextSystemId() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::World()
    : clock_([this] { return time_.realtimeSinceStartup; }), sequences_(*this),
      previousCurrent_(currentWorld) {
    currentWorld = this;
}

World::~World() {
    for (auto& o : objects_) {
        o->keptAlive_ = false;
    }
    // Objects go before the systems, so components can still reach the systems in their last
    // calls. The flags were cleared above because ClearScene spares roots that are kept alive.
    ClearScene();
    // In the order they were made, each unlisted first, so one that looks for another on its way out finds
    // only those still alive.
    for (std::unique_ptr<WorldSystem>& system : systems_) {
        std::replace(systemsById_.begin(), systemsById_.end(), system.get(),
                     static_cast<WorldSystem*>(nullptr));
        system.reset();
    }
    systems_.clear();
    // A world destroyed while a newer one is current leaves that newer one in place.
    if (currentWorld == this) {
        currentWorld = previousCurrent_;
    }
}

World* World::Current() {
    return currentWorld;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    // The object's index in objects_, which DestroyObjectNow uses to remove it without a search
    // and keeps up to date when it moves another object.
    object.slot_ = objects_.size() - 1;
    if (parent) {
        // Linked directly instead of through SetParent: a new transform has no cached world values
        // to drop and is not yet listed among the roots.
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        roots_.push_back(&object.transform_);
    }
    if (batchDepth_ > 0) {
        batchObjects_.emplace_back(&object);
    }
    return object;
}

void World::IndexComponent(Component& component) {
    // Keyed by the component's own dynamic type, so a lookup by a base class does not find it. The
    // component keeps a pointer to the list, so lists must stay where they are when other types
    // are added.
    std::vector<Component*>& list = componentsByType_[std::type_index(typeid(component))];
    component.typeList_ = &list;
    component.typeSlot_ = list.size();
    list.push_back(&component);
}

const std::vector<Component*>& World::ComponentsOfType(std::type_index type) const {
    static const std::vector<Component*> none;
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? none : it->second;
}

World::Batch::~Batch() {
    // Batches nest, and only the end of the outermost one runs the postponed work. The depth is
    // already 0 by then, so SyncComponent acts at once instead of queueing again.
    if (--world_.batchDepth_ == 0) {
        world_.EndBatch();
    }
}

void World::EndBatch() {
    std::vector<Ref<GameObject>> made;
    // Taken out first, because the moments called below may open a batch of their own and fill
    // batchObjects_ again. An object queued twice does no harm: the component flags make a second
    // sync a no-op unless something changed.
    made.swap(batchObjects_);
    for (auto& ref : made) {
        if (GameObject* o = ref.Get()) {
            SyncObject(*o);
        }
    }
}

void World::Destroy(GameObject& object) {
    if (object.doomed_) {
        return;
    }
    // Every object of the subtree is listed, so a child moved elsewhere before the end of the frame still
    // goes.
    std::function<void(GameObject&)> doom = [&](GameObject& o) {
        o.doomed_ = true;
        // A child already doomed by its own call is listed again here; once it is gone its Ref
        // yields null and DestroyDoomed passes over it.
        doomedObjects_.emplace_back(&o);
        for (Transform* child : o.transform_.Children()) {
            doom(child->GetGameObject());
        }
    };
    doom(object);
}

void World::Destroy(Component& component) {
    if (!component.doomed_) {
        component.doomed_ = true;
        component.gameObject_->ComponentsChanged();
        doomedComponents_.emplace_back(&component);
    }
}

void World::AddRoot(GameObject& object) {
    roots_.push_back(&object.transform_);
}

void World::RemoveRoot(GameObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object.transform_), roots_.end());
}

void World::SetRootIndex(GameObject& object, int index) {
    RemoveRoot(object);
    const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), &object.transform_);
}

bool World::ForEachObjectUntil(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(Transform&)> walk = [&](Transform& t) {
        if (visit(t.GetGameObject())) {
            return true;
        }
        // Copied after the visit, so children the visitor has just added are walked too, while
        // later changes to the list cannot upset the loop. Destroy leaves objects in memory until
        // DestroyDoomed, so a visitor may call it.
        const std::vector<Transform*> children = t.Children();
        return std::any_of(children.begin(), children.end(), [&](Transform* c) { return walk(*c); });
    };
    const std::vector<Transform*> roots = roots_;
    return std::any_of(roots.begin(), roots.end(), [&](Transform* r) { return walk(*r); });
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    ForEachObjectUntil([&](GameObject& o) {
        visit(o);
        return false;
    });
}

GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Roots can share a name, so a root that lacks the rest of the path does not end the search;
    // the next one of that name is tried.
    for (Transform* root : roots_) {
        if (root->GetGameObject().Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &root->GetGameObject();
        }
        if (Transform* t = root->Find(path.substr(slash + 1))) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = FindByPath(nameOrPath);
        // The path is resolved first and its single result tested afterwards, so an inactive match
        // gives null. The search by name below differs: it passes over inactive objects and goes
        // on.
        return o && (includeInactive || o->ActiveInScene()) ? o : nullptr;
    }
    GameObject* found = nullptr;
    ForEachObjectUntil([&](GameObject& o) {
        if (o.Name() == nameOrPath && (includeInactive || o.ActiveInScene())) {
            found = &o;
        }
        return found != nullptr;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObjectUntil([&](GameObject& o) {
        if (o.CompareTag(tag) && o.ActiveInScene()) {
            found = &o;
        }
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.ActiveInScene()) {
            out.push_back(&o);
        }
    });
    return out;
}

void World::KeepAlive(GameObject& object) {
    // ClearScene looks at this flag on roots only, so on a child it would have no effect.
    if (object.transform_.Parent()) {
        Log().warn("only root objects can be kept across scene loads; '{}' is not kept", object.Path());
        return;
    }
    object.keptAlive_ = true;
}

void World::LetGo(GameObject& object) {
    object.keptAlive_ = false;
}

void World::ClearScene() {
    // A copy, because destroying a root takes it out of roots_.
    const std::vector<Transform*> roots = roots_;
    // Everything that goes hears its deactivation while the whole scene is still there, so a component's last
    // calls (the workshop's controls switching off its camera) find their targets whatever the roots' order.
    for (Transform* root : roots) {
        if (!root->GetGameObject().keptAlive_) {
            root->GetGameObject().SetActive(false);
        }
    }
    for (Transform* root : roots) {
        GameObject& o = root->GetGameObject();
        if (!o.keptAlive_) {
            Destroy(o);
        }
    }
    DestroyDoomed();
    // Components destroyed before their first frame leave null entries in the pending list; this
    // closes them up without waiting for the next frame.
    CompactPending();
}

void World::RunAtEndOfFrame(std::function<void()> action) {
    endOfFrame_.push_back(std::move(action));
}

// --- lifecycle
// -------------------------------------------------------------------------------------------------

void World::SyncLifecycle(GameObject& object) {
    if (batchDepth_ > 0) {
        // Objects that existed before the batch hear their changes when it ends, with everything made in it.
        std::function<void(GameObject&)> defer = [&](GameObject& o) {
            batchObjects_.emplace_back(&o);
            for (Transform* child : o.transform_.Children()) {
                defer(child->GetGameObject());
            }
        };
        defer(object);
        return;
    }
    SyncObject(object);
    // Parents hear their moments before their children. The list is copied because those moments
    // may attach or detach children.
    const std::vector<Transform*> children = object.transform_.Children();
    for (Transform* child : children) {
        SyncLifecycle(child->GetGameObject());
    }
}

void World::SyncObject(GameObject& object) {
    // Moments may add components; index so the vector can grow under us.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        SyncComponent(*object.components_[i]);
    }
}

void World::SyncComponent(Component& c) {
    if (batchDepth_ > 0) {
        // Comparing with the last entry keeps runs short: an object made in the batch is already
        // queued by CreateObject, so adding three components to it straight away queues nothing
        // more.
        if (batchObjects_.empty() || batchObjects_.back().Get() != c.gameObject_) {
            batchObjects_.emplace_back(c.gameObject_);
        }
        return;
    }
    GameObject& object = *c.gameObject_;
    if (!c.created_ && object.ActiveInScene()) {
        // Set before the call, so that a sync triggered from inside OnCreate does not create the
        // component twice. The other flags below are set ahead of their calls for the same reason.
        c.created_ = true;
        c.OnCreate();
    }
    // Worked out after OnCreate, which may have disabled the component or deactivated its object.
    const bool shouldBeActive = c.created_ && c.enabled_ && object.ActiveInScene();
    if (shouldBeActive && !c.activeNotified_) {
        c.activeNotified_ = true;
        RegisterActive(c);
        // Switching a component off and on before its first frame must not queue it twice;
        // pendingStart_ stays set while its entry waits in the list.
        if (!c.started_ && !c.pendingStart_) {
            c.pendingStart_ = true;
            c.pendingSlot_ = pendingFirstFrame_.size();
            pendingFirstFrame_.push_back(&c);
        }
        c.OnActivate();
    } else if (!shouldBeActive && c.activeNotified_) {
        c.activeNotified_ = false;
        UnregisterActive(c);
        // Sequences end when the object leaves the active scene, but go on when only the component
        // was disabled.
        if (!object.ActiveInScene()) {
            sequences_.StopAllOf(c);
        }
        c.OnDeactivate();
    }
}

namespace {
uint8_t MomentBit(int moment) {
    // Moment 0 is bit 1, moment 2 is bit 4. The mask is a uint8_t, so it has room for at most
    // eight moments.
    return static_cast<uint8_t>(1u << moment);
}

// Closes up the emptied slots of a component list, keeping its order, and tells each component its new slot.
template <class SetSlot> void CloseUp(std::vector<Component*>& list, SetSlot setSlot) {
    // [A, null, C] becomes [A, C], with C told slot 1. The write position never runs ahead of the
    // read position, so only entries already handled are overwritten.
    size_t out = 0;
    for (Component* c : list) {
        if (c) {
            setSlot(*c, out);
            list[out++] = c;
        }
    }
    list.resize(out);
}
} // namespace

void World::RegisterActive(Component& c) {
    // Appended at the end, beyond the count a running pass took at its start, so that pass does
    // not reach the newcomer.
    c.activeSlot_ = active_.size();
    active_.push_back(&c);
    for (int m = 0; m < MOMENTS; ++m) {
        if (c.moments_ & MomentBit(m)) {
            c.momentSlot_[m] = moments_[m].components.size();
            moments_[m].components.push_back(&c);
        }
    }
}

void World::UnregisterActive(Component& c) {
    if (c.activeSlot_ < active_.size() && active_[c.activeSlot_] == &c) {
        // Emptied rather than erased: a pass may be walking this list by index, and erasing would
        // shift the entries after it and make the pass skip one.
        active_[c.activeSlot_] = nullptr;
        ++activeHoles_;
    }
    for (int m = 0; m < MOMENTS; ++m) {
        std::vector<Component*>& list = moments_[m].components;
        if ((c.moments_ & MomentBit(m)) && c.momentSlot_[m] < list.size() && list[c.momentSlot_[m]] == &c) {
            list[c.momentSlot_[m]] = nullptr;
            ++moments_[m].holes;
        }
    }
}

void World::DropMoment(Component& c, Moment moment) {
    const auto m = static_cast<int>(moment);
    std::vector<Component*>& list = moments_[m].components;
    // The slot is only meaningful while the component is registered, so the entry is checked to be
    // this component before it is cleared. Otherwise another component's entry could be lost.
    if ((c.moments_ & MomentBit(m)) && c.momentSlot_[m] < list.size() && list[c.momentSlot_[m]] == &c) {
        list[c.momentSlot_[m]] = nullptr;
        ++moments_[m].holes;
    }
    // Cleared last, since the test above needs the bit. From here on RegisterActive and
    // UnregisterActive leave this moment out for the component.
    c.moments_ = static_cast<uint8_t>(c.moments_ & ~MomentBit(m));
}

void World::CompactActive() {
    for (int m = 0; m < MOMENTS; ++m) {
        MomentList& moment = moments_[m];
        if (moment.holes == 0) {
            continue;
        }
        // Each slot must be rewritten along with the move, or UnregisterActive would no longer
        // find the component and would leave its pointer in the list.
        CloseUp(moment.components, [m](Component& c, size_t slot) { c.momentSlot_[m] = slot; });
        moment.holes = 0;
    }
    if (activeHoles_ == 0) {
        return;
    }
    CloseUp(active_, [](Component& c, size_t slot) { c.activeSlot_ = slot; });
    activeHoles_ = 0;
}

void World::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = active_[i]) {
            visit(*c);
        }
    }
}

template <class Fn> void World::ForEachStarted(Moment moment, Fn&& fn) {
    // Indexed, not iterated: a moment may activate components, which grows the list (they wait for the next
    // pass).
    std::vector<Component*>& list = moments_[static_cast<int>(moment)].components;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Null entries left during the pass are skipped, and so are components that are active but
        // have not had OnFirstFrame yet.
        if (c && c->started_) {
            fn(*c);
        }
    }
}

void World::RunFirstFrames() {
    // Components that become pending meanwhile are appended and run in this pass, after those before them.
    ++firstFrameDepth_;
    for (size_t i = 0; i < pendingFirstFrame_.size(); ++i) {
        Component* c = pendingFirstFrame_[i];
        if (!c) {
            continue;
        }
        // Emptied before the call, so a pass nested inside OnFirstFrame does not run this
        // component again.
        pendingFirstFrame_[i] = nullptr;
        c->pendingStart_ = false;
        // A component switched off while waiting is dropped here unstarted; its next activation
        // queues it again, because pendingStart_ is now false.
        if (c->activeNotified_ && !c->started_) {
            c->started_ = true;
            c->OnFirstFrame();
        }
    }
    // Only the outermost pass clears the list; a nested one would pull it away from under the
    // index of the pass around it.
    if (--firstFrameDepth_ == 0) {
        pendingFirstFrame_.clear();
    }
}

void World::DropPendingFirstFrame(Component& c) {
    // pendingSlot_ is valid only while pendingStart_ is set. Emptying the entry keeps the
    // first-frame pass away from a component about to be freed.
    if (c.pendingStart_) {
        c.pendingStart_ = false;
        pendingFirstFrame_[c.pendingSlot_] = nullptr;
    }
}

void World::CompactPending() {
    // The first-frame pass walks the list by index; it empties the list itself when it ends.
    if (firstFrameDepth_ > 0) {
        return;
    }
    CloseUp(pendingFirstFrame_, [](Component& c, size_t slot) { c.pendingSlot_ = slot; });
}

// --- frame loop
// ------------------------------------------------------------------------------------------------

void World::RunSystems(FramePhase phase) {
    // The size is read again each time round, so a system added during a phase still gets that
    // phase.
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->RunPhase(phase);
    }
}

void World::RunPhysicsStep() {
    // Put back at the end, so code after the step sees the frame's delta again: in a frame of 0.05
    // s, deltaTime reads 0.02 during a default step and 0.05 afterwards.
    const double frameDelta = time_.deltaTime;
    inPhysicsStep_ = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    ++time_.physicsStepCount;
    ForEachStarted(Moment::PhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
    RunSystems(FramePhase::PhysicsIntegrate);
    RunSystems(FramePhase::PhysicsEvents);
    inPhysicsStep_ = false;
    time_.deltaTime = frameDelta;
}

void World::Step(double realDeltaSeconds) {
    const double realDt = std::max(0.0, realDeltaSeconds);
    time_.unscaledDeltaTime = realDt;
    time_.realtimeSinceStartup += realDt;
    // Only game time is capped and scaled. A stall of 1 s at timeScale 1 and gameSpeed 2 advances
    // game time by 1/3 x 2, about 0.67 s, while the real-time clock moves on by the full second.
    time_.deltaTime = std::min(realDt, Time::MAXIMUM_DELTA_TIME) * std::max(0.0, time_.timeScale) *
                      std::max(0.0, time_.gameSpeed);
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // Components made since the last frame get OnFirstFrame before any physics step can reach
    // them.
    RunFirstFrames();
    // Time too short for a whole step is carried over. With steps of 0.02 s, a frame of 0.05 s
    // runs two and leaves 0.01; the next such frame has 0.06 and runs three, if the limit allows.
    // At timeScale 0 nothing is added, while OnFrame below still runs.
    accumulator_ += time_.deltaTime;
    int steps = 0;
    // The small allowance keeps a frame of exactly one fixed step from losing it to rounding.
    while (accumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < maxPhysicsSteps_) {
        RunPhysicsStep();
        accumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }
    // Without this, a frame too slow for its steps would pass ever more of them on to the frames
    // after it.
    if (steps == maxPhysicsSteps_ && accumulator_ >= time_.fixedDeltaTime) {
        Log().debug("frame needed more than {} physics steps; the backlog is dropped", maxPhysicsSteps_);
        accumulator_ = 0.0;
    }
    RunSystems(FramePhase::Input);
    // Run again for components that physics or input brought in, so that they take part in this
    // frame's OnFrame.
    RunFirstFrames();
    ForEachStarted(Moment::Frame, [](Component& c) { c.OnFrame(); });
    sequences_.ResumeReady();
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Animation);
    ForEachStarted(Moment::LateFrame, [](Component& c) { c.OnLateFrame(); });
    // What was destroyed during the frame is gone before the end-of-frame actions run; the second
    // call below removes what those actions destroy, before anything is drawn.
    DestroyDoomed();
    // Actions queued while these run wait for the next frame's end, so a poll can re-queue itself.
    std::vector<std::function<void()>> actions;
    actions.swap(endOfFrame_);
    for (auto& action : actions) {
        action();
    }
    DestroyDoomed();
    CompactActive();
    RunSystems(FramePhase::Draw);
}

void World::SetFocus(bool focused) {
    if (application_.focused_ == focused) {
        return;
    }
    application_.focused_ = focused;
    // Goes to the active components whether or not they have had their first frame, unlike the
    // moments run by ForEachStarted.
    ForEachActiveComponent([focused](Component& c) { c.OnFocusChanged(focused); });
}

void World::NotifyQuit() {
    ForEachActiveComponent([](Component& c) { c.OnQuit(); });
}

// --- destruction
// -----------------------------------------------------------------------------------------------

void World::DestroyDoomed() {
    // OnDeactivate and OnDestroyed may doom more objects or components. These land in the emptied
    // member lists, and the loop goes round until none are left.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(doomedComponents_);
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(doomedObjects_);
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) {
                DestroyObjectNow(*o);
            }
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    // Fetched now because the erase below frees the component, and its owner is still needed
    // afterwards.
    GameObject& owner = *c.gameObject_;
    if (c.activeNotified_) {
        c.activeNotified_ = false;
        UnregisterActive(c);
        c.OnDeactivate();
    }
    sequences_.StopAllOf(c);
    if (c.created_) {
        c.OnDestroyed();
    }
    // Repeated because OnDestroyed may have started new sequences. Each holds a plain pointer to
    // its owner, so none may be left running when the component is freed.
    sequences_.StopAllOf(c);
    DropPendingFirstFrame(c);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
               list.end());
    owner.ComponentsChanged();
}

void World::DestroyObjectNow(GameObject& object) {
    // Leave the scene first, so the subtree hears deactivation as it would on SetActive(false).
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        o.destroying_ = true;
        subtree.push_back(&o);
        for (Transform* child : o.transform_.Children()) {
            collect(child->GetGameObject());
        }
    };
    collect(object);
    // The whole subtree is deactivated before the first OnDestroyed, so in that call no component
    // finds another part of the subtree still running.
    for (GameObject* o : subtree) {
        SyncObject(*o);
    }
    for (GameObject* o : subtree) {
        // Indexed with the size read anew, since OnDestroyed may add components to the object and
        // make the vector grow.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            sequences_.StopAllOf(c);
            if (c.created_) {
                c.created_ = false;
                c.OnDestroyed();
            }
            sequences_.StopAllOf(c);
            DropPendingFirstFrame(c);
        }
    }
    // Only the top object is unlinked from what remains; the links inside the subtree go with
    // their objects.
    if (object.transform_.Parent()) {
        object.transform_.DetachFromParent();
    } else {
        RemoveRoot(object);
    }
    // Children first, so no object outlives its parent; the last object takes each freed slot.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        // Removing slot 0 of [P, Q, R] moves R into it and sets its slot_ to 0, leaving [R, Q];
        // objects_ therefore does not keep creation order. The object itself is freed at the end
        // of the loop body, when the list is already consistent again.
        const size_t slot = (*it)->slot_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
}

} // namespace engine
