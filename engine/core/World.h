#pragma once

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The frame phases that engine systems take part in, in the order the frame runs them.
enum class FramePhase { PhysicsIntegrate, PhysicsEvents, Input, Tweens, Animation, Draw };

// A number of its own for each system type, the same in every World.
size_t NextSystemId();
template <class T> size_t SystemId() {
    static const size_t id = NextSystemId();
    return id;
}

// An engine service that lives as long as its World and runs in some frame phases (physics, navigation,
// tweens, animation, drawing). Created on first use through World::System<T>().
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void RunPhase(FramePhase /*phase*/) {}
};

// The scene and everything that runs it: objects, the component moments, time, timed sequences, the random
// generator, the clock, application facts and the engine systems.
//
// One frame, in this order: first-frame calls for newly active components; physics steps while the
// accumulated scaled time holds a fixed step (each: physics-step calls, integration, trigger callbacks);
// input; first-frame calls again; every-frame calls; timed sequences; tweens; animation and the IK pass; late
// calls; destruction of doomed objects and pending scene loads; drawing.
class World {
public:
    static constexpr int DEFAULT_MAX_PHYSICS_STEPS = 17;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created World that still exists; static game classes reach the engine through it.
    static World* Current();

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame: until then the object and its subtree live on as before.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    // Every object, active or not.
    size_t ObjectCount() const { return objects_.size(); }
    // Every object in scene order (depth first, roots in order), including inactive ones.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // "Root/Child/Leaf"; inactive objects are found too.
    GameObject* FindByPath(std::string_view path) const;
    // First object with the name in scene order; a name containing '/' is taken as a path.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindComponent(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectUntil([&](GameObject& o) {
            if (includeInactive || o.ActiveInScene()) {
                found = o.GetComponent<T>();
            }
            return found != nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& o) {
            if (includeInactive || o.ActiveInScene()) {
                for (T* t : o.GetComponents<T>()) {
                    out.push_back(t);
                }
            }
        });
        return out;
    }

    // Kept objects survive ClearScene (a scene change); only roots can be kept.
    void KeepAlive(GameObject& object);
    // Undoes KeepAlive: the object goes with the next ClearScene (the editor drops what a build kept).
    void LetGo(GameObject& object);
    // Destroys every object that is not kept alive, now, with their deactivation and destruction moments.
    void ClearScene();
    // Runs after the frame's destructions (scene changes are queued here).
    void RunAtEndOfFrame(std::function<void()> action);

    // Builds objects without lifecycle moments until the batch ends; then every object made in the batch is
    // created and activated in creation order. Scene and template loading use this.
    class Batch {
    public:
        explicit Batch(World& world) : world_(world) { ++world_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    void Step(double realDeltaSeconds);
    void SetFocus(bool focused);
    // Delivers the quit moment to every active component.
    void NotifyQuit();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }
    Random& GetRandom() { return random_; }
    Clock& GetClock() { return clock_; }
    Application& GetApplication() { return application_; }
    SequenceScheduler& Sequences() { return sequences_; }
    int MaxPhysicsStepsPerFrame() const { return maxPhysicsSteps_; }
    void SetMaxPhysicsStepsPerFrame(int steps) { maxPhysicsSteps_ = steps < 1 ? 1 : steps; }

    template <class T> T& System() {
        const size_t id = SystemId<T>();
        if (id < systemsById_.size() && systemsById_[id]) {
            return static_cast<T&>(*systemsById_[id]);
        }
        // Made before it is listed: a system may make the systems it needs as it is made.
        auto made = std::make_unique<T>(*this);
        if (systemsById_.size() <= id) {
            systemsById_.resize(id + 1, nullptr);
        }
        systemsById_[id] = made.get();
        systems_.push_back(std::move(made));
        return static_cast<T&>(*systems_.back());
    }
    template <class T> T* FindSystem() const {
        const size_t id = SystemId<T>();
        return id < systemsById_.size() ? static_cast<T*>(systemsById_[id]) : nullptr;
    }

    // Every component that is active and enabled, in activation order.
    void ForEachActiveComponent(const std::function<void(Component&)>& visit);
    // Every component whose most derived type is `type`, active or not, in no particular order: the save
    // finds its few marked components without walking the whole scene.
    const std::vector<Component*>& ComponentsOfType(std::type_index type) const;

    // Grows whenever an object changes parent (or leaves one), so systems can keep what they found up a
    // parent chain until it changes.
    uint64_t HierarchyChangeCount() const { return hierarchyChanges_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // The moments called on every started component in turn, each from a list of its own: most components
    // use none of them, and a list holds only those that may.
    enum class Moment : uint8_t { PhysicsStep, Frame, LateFrame };
    static constexpr int MOMENTS = 3;
    struct MomentList {
        std::vector<Component*> components;
        size_t holes = 0;
    };
    // The component's base moment ran: it does nothing, so the component leaves that list for good.
    void DropMoment(Component& c, Moment moment);

    void IndexComponent(Component& component);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void SetRootIndex(GameObject& object, int index);
    void SyncLifecycle(GameObject& object);
    void SyncObject(GameObject& object);
    void SyncComponent(Component& component);
    void EndBatch();
    void RegisterActive(Component& c);
    void UnregisterActive(Component& c);
    void RunFirstFrames();
    // Takes a component out of the pending first frames without a search.
    void DropPendingFirstFrame(Component& c);
    void CompactPending();
    void RunPhysicsStep();
    void RunSystems(FramePhase phase);
    void DestroyDoomed();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactActive();
    bool ForEachObjectUntil(const std::function<bool(GameObject&)>& visit) const;
    template <class Fn> void ForEachStarted(Moment moment, Fn&& fn);

    // Before the objects, so that it outlives the components that leave it as they die.
    std::unordered_map<std::type_index, std::vector<Component*>> componentsByType_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> active_;
    size_t activeHoles_ = 0;
    // In activation order, as active_.
    MomentList moments_[MOMENTS];
    std::vector<Component*> pendingFirstFrame_;
    int firstFrameDepth_ = 0;
    std::vector<Ref<GameObject>> doomedObjects_;
    std::vector<Ref<Component>> doomedComponents_;
    std::vector<std::function<void()>> endOfFrame_;
    int batchDepth_ = 0;
    uint64_t hierarchyChanges_ = 0;
    std::vector<Ref<GameObject>> batchObjects_;

    Time time_;
    double accumulator_ = 0.0;
    bool inPhysicsStep_ = false;
    int maxPhysicsSteps_ = DEFAULT_MAX_PHYSICS_STEPS;
    Random random_;
    Clock clock_;
    Application application_;
    SequenceScheduler sequences_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // By SystemId: systems are asked for many times a frame, so by a number rather than a hashed type.
    std::vector<WorldSystem*> systemsById_;
    World* previousCurrent_ = nullptr;
};

} // namespace engine
