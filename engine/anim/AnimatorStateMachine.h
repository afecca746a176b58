#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Motion.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The running side of a controller: the current state and its time on every layer, the float values and the
// set triggers. Requests that name something the controller lacks are logged once per name and change
// nothing, so a caller asking every physics step does not flood the log.
class AnimatorStateMachine {
public:
    AnimatorStateMachine();
    // The controller must have been validated. `owner` names the animator in log lines.
    AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller, std::string owner);

    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // Plays a state on a layer. The state already playing goes on undisturbed unless a normalised time is
    // given; otherwise the state starts at that time (0 is its start, 1 one cycle in).
    void Play(std::string_view state, int layer, std::optional<float> normalizedTime);
    // Empty for a layer that does not exist or has no states.
    const std::string& CurrentStateName(int layer) const;
    // Cycles played of the current state, counting from 0.
    float NormalizedTime(int layer) const;

    void SetFloat(const std::string& name, float value);
    // 0 for a float the controller does not have.
    float GetFloat(const std::string& name) const;
    // A trigger stays set until a transition takes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    bool IkPassEnabled(int layer) const;
    void SetIkPassEnabled(int layer, bool enabled);

    // Takes the transitions whose triggers are set, then moves every layer on by dt seconds of game time.
    void Advance(double dt);

    // What a layer shows now: its current motion (null for none) at a phase of its cycle, and its weight.
    struct LayerPose {
        const Motion* motion = nullptr;
        float phase = 0.0f;
        float weight = 1.0f;
    };
    LayerPose CurrentPose(int layer) const;
    // Metres per second that the first layer's state carries the body forward, at its current speed.
    float RootSpeed() const;

private:
    struct Layer {
        const AnimatorLayer* data = nullptr;
        int state = -1;
        // Seconds of the state's motion played, speed included.
        double time = 0.0;
        bool ikPass = false;
    };

    const Layer* FindLayer(int layer, const char* request) const;
    int FindParameter(const std::string& name, AnimatorParameterType type, const char* request) const;
    void Enter(Layer& layer, int state, double time);
    const AnimatorState* StateOf(const Layer& layer) const;
    double CycleSeconds(const AnimatorState& state) const;
    float EffectiveSpeed(const AnimatorState& state) const;
    void TakeTransitions(Layer& layer);
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string owner_;
    std::vector<Layer> layers_;
    std::vector<float> floats_;
    std::vector<bool> triggers_;
    mutable std::set<std::string> warned_;
};

} // namespace engine
