#pragma once

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

// Base of every behaviour. The World calls the moments below; a component overrides the ones it needs.
//
// Creation runs once, the first time the object is active in the scene (also for objects authored inactive,
// when they are first activated). Activation and deactivation run on every transition of "active in the scene
// and enabled", also when a parent causes it. The first frame runs once, before the first per-frame call,
// after the creation and activation of everything loaded with the scene. Destruction is deferred to the end
// of the frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return activeNotified_; }

    // Runs the sequence at once up to its first wait; it is then resumed once per frame. Refused (logged, an
    // empty handle) when the object is not active in the scene.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

protected:
    friend class World;

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnFirstFrame() {}
    // The World calls these only on components that use them: the first time one of them reaches this base,
    // which does nothing, the component is left out of that moment for good.
    virtual void OnFrame();
    virtual void OnPhysicsStep();
    virtual void OnLateFrame();
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerStaying(Collider& /*other*/) {}
    virtual void OnTriggerLeft(Collider& /*other*/) {}
    virtual void OnIkPass(int /*layer*/) {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnQuit() {}

private:
    friend class GameObject;
    friend class SceneDispatch;
    friend class SequenceScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool activeNotified_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool doomed_ = false;
    size_t activeSlot_ = 0;
    // Its place in the World's list of components of its type (World::ComponentsOfType).
    std::vector<Component*>* typeList_ = nullptr;
    size_t typeSlot_ = 0;
    // Where the World lists this component while its first frame is pending.
    size_t pendingSlot_ = 0;
    // Timed sequences of this component not yet finished, so stopping them all costs nothing when none run.
    int sequenceCount_ = 0;
    // The per-step and per-frame moments (World::Moment) it may use, and its place in each one's list while
    // it is active.
    uint8_t moments_ = 0b111;
    size_t momentSlot_[3] = {};
};

// Lets engine systems deliver moments they own (triggers, the IK pass) without being friends of every
// component.
class SceneDispatch {
public:
    static void TriggerEntered(Component& c, Collider& other) { c.OnTriggerEntered(other); }
    static void TriggerStaying(Component& c, Collider& other) { c.OnTriggerStaying(other); }
    static void TriggerLeft(Component& c, Collider& other) { c.OnTriggerLeft(other); }
    static void IkPass(Component& c, int layer) { c.OnIkPass(layer); }
};

} // namespace engine
