/*
 * Plays one controller: every layer holds the index of its current state and a time in seconds,
 * while float and trigger values are shared by all layers. Advance first lets a set trigger change
 * a layer's state, then moves its time on and handles the end of states that do not loop.
 * CurrentPose and RootSpeed turn the resulting state and time into a motion, phase, weight and
 * forward speed. Requests naming an unknown layer, state or parameter are ignored or answered with
 * a neutral value, and are logged once per name.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// CurrentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string NO_STATE;

int IndexOfState(const AnimatorLayer& layer, std::string_view name) {
    const auto& states = layer.states;
    const auto it =
        std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
    return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}
} // namespace

// An empty controller instead of a null pointer lets parameter lookups run as usual; with no
// layers, every layer request is refused.
AnimatorStateMachine::AnimatorStateMachine() : controller_(std::make_shared<AnimatorController>()) {}

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller,
                                           std::string owner)
    : controller_(std::move(controller)), owner_(std::move(owner)) {
    for (const AnimatorParameter& p : controller_->parameters) {
        // Both lists get an entry for every parameter, so one parameter index serves either. With
        // a float of 1 followed by a trigger, the floats are {1, 0}, the triggers {false, false},
        // and the trigger has index 1.
        floats_.push_back(p.type == AnimatorParameterType::Float ? p.defaultValue : 0.0f);
        triggers_.push_back(false);
    }
    for (const AnimatorLayer& data : controller_->layers) {
        Layer layer;
        // Points into the shared controller, which controller_ keeps alive; its layer list must
        // not change while this machine uses it.
        layer.data = &data;
        // Copied because it can be switched while playing, and the controller is const.
        layer.ikPass = data.ikPass;
        // -1 stands for no state: a layer without states stays there, and the other methods test
        // for it through StateOf.
        layer.state = data.defaultState.empty() ? (data.states.empty() ? -1 : 0)
                                                : IndexOfState(data, data.defaultState);
        layers_.push_back(layer);
    }
}

void AnimatorStateMachine::WarnOnce(const std::string& key, const std::string& message) const {
    // The key leaves out the request, so Play and NormalizedTime on the same missing layer log one
    // warning between them, naming whichever came first.
    if (warned_.insert(key).second) {
        Log().warn("{}: {}", owner_, message);
    }
}

const AnimatorStateMachine::Layer* AnimatorStateMachine::FindLayer(int layer, const char* request) const {
    if (layer < 0 || layer >= LayerCount()) {
        WarnOnce(std::string("layer ") + std::to_string(layer),
                 std::string(request) + " ignored: the animator has no layer " + std::to_string(layer));
        return nullptr;
    }
    return &layers_[static_cast<size_t>(layer)];
}

int AnimatorStateMachine::FindParameter(const std::string& name, AnimatorParameterType type,
                                        const char* request) const {
    const auto& parameters = controller_->parameters;
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The type has to match too: asking for a trigger by a float's name finds nothing. The
        // result indexes floats_ and triggers_ directly.
        if (parameters[i].name == name && parameters[i].type == type) {
            return static_cast<int>(i);
        }
    }
    const char* kind = type == AnimatorParameterType::Float ? "float" : "trigger";
    WarnOnce(std::string(kind) + " " + name,
             std::string(request) + " ignored: the animator has no " + kind + " parameter '" + name + "'");
    return -1;
}

const AnimatorState* AnimatorStateMachine::StateOf(const Layer& layer) const {
    return layer.state < 0 ? nullptr : &layer.data->states[static_cast<size_t>(layer.state)];
}

double AnimatorStateMachine::CycleSeconds(const AnimatorState& state) const {
    const Motion* motion = FindMotion(state.motion);
    // A state without a motion counts as one second long, which keeps the divisions by cycle
    // length valid and lets a state that does not loop still reach its next one.
    return motion ? motion->cycleSeconds : 1.0;
}

float AnimatorStateMachine::EffectiveSpeed(const AnimatorState& state) const {
    float speed = state.speed;
    if (!state.speedParameter.empty()) {
        const int p = FindParameter(state.speedParameter, AnimatorParameterType::Float, "speed");
        // State speed 1.5 with a parameter of 2 gives 3. A negative parameter counts as 0, so time
        // stands still rather than running backwards.
        speed *= p < 0 ? 1.0f : std::max(0.0f, floats_[static_cast<size_t>(p)]);
    }
    return speed;
}

void AnimatorStateMachine::Enter(Layer& layer, int state, double time) {
    layer.state = state;
    layer.time = time;
}

void AnimatorStateMachine::Play(std::string_view state, int layerIndex, std::optional<float> normalizedTime) {
    const Layer* found = FindLayer(layerIndex, "Play");
    if (!found) {
        return;
    }
    Layer& layer = layers_[static_cast<size_t>(layerIndex)];
    const int index = IndexOfState(*layer.data, state);
    if (index < 0) {
        WarnOnce("state " + std::to_string(layerIndex) + " " + std::string(state),
                 "Play ignored: layer " + std::to_string(layerIndex) + " has no state '" +
                     std::string(state) + "'");
        return;
    }
    // An explicit time of 0 is not the same as none: it restarts the state that is already
    // playing.
    if (index == layer.state && !normalizedTime) {
        return;
    }
    float start = normalizedTime.value_or(0.0f);
    if (!(start >= 0.0f) || std::isinf(start)) {
        Log().warn("{}: Play '{}' at normalised time {}: the start is used", owner_, std::string(state),
                   start);
        start = 0.0f;
    }
    // Normalised time counts whole cycles, so 0.25 of a two-second motion starts at 0.5 seconds.
    // Values above 1 are accepted and are wrapped or held by CurrentPose.
    Enter(layer, index, start * CycleSeconds(layer.data->states[static_cast<size_t>(index)]));
}

const std::string& AnimatorStateMachine::CurrentStateName(int layer) const {
    const Layer* found = FindLayer(layer, "CurrentStateName");
    const AnimatorState* state = found ? StateOf(*found) : nullptr;
    return state ? state->name : NO_STATE;
}

float AnimatorStateMachine::NormalizedTime(int layer) const {
    const Layer* found = FindLayer(layer, "NormalizedTime");
    const AnimatorState* state = found ? StateOf(*found) : nullptr;
    // Not wrapped: a looping state two and a half cycles in reads 2.5.
    return state ? static_cast<float>(found->time / CycleSeconds(*state)) : 0.0f;
}

void AnimatorStateMachine::SetFloat(const std::string& name, float value) {
    // The old value stays. An infinite one could reach a layer's time through EffectiveSpeed and
    // leave no usable phase.
    if (!std::isfinite(value)) {
        Log().warn("{}: SetFloat '{}' to {} refused: not a number", owner_, name, value);
        return;
    }
    if (const int p = FindParameter(name, AnimatorParameterType::Float, "SetFloat"); p >= 0) {
        floats_[static_cast<size_t>(p)] = value;
    }
}

float AnimatorStateMachine::GetFloat(const std::string& name) const {
    const int p = FindParameter(name, AnimatorParameterType::Float, "GetFloat");
    return p < 0 ? 0.0f : floats_[static_cast<size_t>(p)];
}

void AnimatorStateMachine::SetTrigger(const std::string& name) {
    if (const int p = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger"); p >= 0) {
        // The trigger stays set until a transition takes it or ResetTrigger clears it; setting it
        // twice before then still gives one transition.
        triggers_[static_cast<size_t>(p)] = true;
    }
}

void AnimatorStateMachine::ResetTrigger(const std::string& name) {
    if (const int p = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); p >= 0) {
        triggers_[static_cast<size_t>(p)] = false;
    }
}

bool AnimatorStateMachine::IsTriggerSet(const std::string& name) const {
    const int p = FindParameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p >= 0 && triggers_[static_cast<size_t>(p)];
}

bool AnimatorStateMachine::IkPassEnabled(int layer) const {
    const Layer* found = FindLayer(layer, "IkPassEnabled");
    return found && found->ikPass;
}

void AnimatorStateMachine::SetIkPassEnabled(int layer, bool enabled) {
    if (FindLayer(layer, "SetIkPassEnabled")) {
        layers_[static_cast<size_t>(layer)].ikPass = enabled;
    }
}

// Takes at most one transition, the first in list order that fits. A trigger whose `from` does not
// match stays set and can fire later, once the layer reaches that state.
void AnimatorStateMachine::TakeTransitions(Layer& layer) {
    const AnimatorState* current = StateOf(layer);
    for (const AnimatorTransition& t : layer.data->transitions) {
        if (!t.from.empty() && (!current || current->name != t.from)) {
            continue;
        }
        const int p = FindParameter(t.trigger, AnimatorParameterType::Trigger, "transition");
        if (p < 0 || !triggers_[static_cast<size_t>(p)]) {
            continue;
        }
        // Triggers are shared, so once one layer takes this one, layers after it no longer see it
        // in the same Advance.
        triggers_[static_cast<size_t>(p)] = false;
        // A trigger replays its state from the start even when it is already playing.
        Enter(layer, IndexOfState(*layer.data, t.to), 0.0);
        return;
    }
}

void AnimatorStateMachine::Advance(double dt) {
    for (Layer& layer : layers_) {
        // Done before time moves, so a state entered by a trigger already gets this frame's dt.
        TakeTransitions(layer);
        const AnimatorState* state = StateOf(layer);
        if (!state) {
            continue;
        }
        layer.time += dt * EffectiveSpeed(*state);
        const double cycle = CycleSeconds(*state);
        if (state->loop || layer.time < cycle) {
            continue;
        }
        if (state->next.empty()) {
            // Time is pinned to the end, so the last pose holds and NormalizedTime stays at 1.
            layer.time = cycle;
            continue;
        }
        // The next state starts at exactly 0 and the overshoot is not carried over: a one-second
        // state at 0.9 given 0.2 seconds ends at 1.1, and its successor begins at 0, not 0.1.
        Enter(layer, IndexOfState(*layer.data, state->next), 0.0);
    }
}

AnimatorStateMachine::LayerPose AnimatorStateMachine::CurrentPose(int layer) const {
    LayerPose pose;
    // The index is used as it comes, so callers must keep it from 0 to LayerCount() - 1.
    const Layer& l = layers_[static_cast<size_t>(layer)];
    pose.weight = layer == 0 ? 1.0f : l.data->weight;
    const AnimatorState* state = StateOf(l);
    if (!state) {
        return pose;
    }
    pose.motion = FindMotion(state->motion);
    const double cycles = l.time / CycleSeconds(*state);
    // At 2.3 cycles a looping state gives phase 0.3, while one that does not loop gives 1.
    pose.phase = static_cast<float>(state->loop ? cycles - std::floor(cycles) : std::min(cycles, 1.0));
    return pose;
}

// Only the first layer moves the object. The motion's own speed is scaled like its playback, so
// 1.5 at double speed gives 3; without a layer, state or motion it is 0.
float AnimatorStateMachine::RootSpeed() const {
    const AnimatorState* state = layers_.empty() ? nullptr : StateOf(layers_.front());
    const Motion* motion = state ? FindMotion(state->motion) : nullptr;
    return motion ? motion->rootSpeed * EffectiveSpeed(*state) : 0.0f;
}

} // namespace engine
