/*
 * Turns controller JSON into a controller whose state and parameter references resolve by name,
 * and answers what kind of motions it plays. Load registers the record types, decodes the file
 * over a default controller and passes the result through Validate before handing it out. Validate
 * works in place: it settles the parameter list first, then checks each layer's states, default
 * state and transitions against what is left. Problems are logged and repaired rather than ending
 * the load, so only JSON that cannot be loaded gives no controller.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Motion.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

void AnimatorController::Reflect() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Reflection& r = Reflection::Instance();
    r.Enum<AnimatorParameterType>("AnimatorParameterType", {{AnimatorParameterType::Float, "Float"},
                                                            {AnimatorParameterType::Trigger, "Trigger"}});
    // These strings are the keys of the controller's JSON, so renaming one stops existing files
    // from matching the field.
    r.Record<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultValue", &AnimatorParameter::defaultValue);
    r.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("motion", &AnimatorState::motion)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("loop", &AnimatorState::loop)
        .Field("next", &AnimatorState::next);
    r.Record<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("to", &AnimatorTransition::to);
    r.Record<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("weight", &AnimatorLayer::weight)
        .Field("ikPass", &AnimatorLayer::ikPass)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
    r.Record<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers);
}

std::optional<AnimatorController> AnimatorController::Load(const std::string& name, const ReadContext& ctx) {
    Reflect();
    const std::string file = "animators/" + name + ".json";
    const std::optional<Json> json = Assets::LoadJson(file);
    if (!json) {
        return std::nullopt;
    }
    AnimatorController controller;
    std::string error;
    // A failed read does not end the load: whatever was decoded stays in the controller, the rest
    // keeps its defaults, and Validate still runs on the mixture.
    if (!JsonCodec<AnimatorController>::Read(controller, *json, ctx, error)) {
        Log().error("{}: {}", file, error);
    }
    controller.Validate(file);
    return controller;
}

namespace {

// Counts and logs the problems of one controller.
class Problems {
public:
    explicit Problems(const std::string& source) : source_(source) {}
    template <class... Args> void Report(fmt::format_string<Args...> format, Args&&... args) {
        // The message is formatted first and then passed as an argument, so braces inside a state
        // or file name are not taken for placeholders.
        Log().error("{}: {}", source_, fmt::format(format, std::forward<Args>(args)...));
        ++count_;
    }
    int Count() const { return count_; }

private:
    // Held by reference, so the source string has to outlive this object; Validate keeps both
    // within one call.
    const std::string& source_;
    int count_ = 0;
};

// The pointer goes into the vector and lasts only until the vector changes, which is why
// parameters are dropped before any layer is checked.
const AnimatorParameter* FindParameter(const std::vector<AnimatorParameter>& parameters,
                                       const std::string& name) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const AnimatorParameter& p) { return p.name == name; });
    return it == parameters.end() ? nullptr : &*it;
}

bool HasState(const AnimatorLayer& layer, const std::string& name) {
    return std::any_of(layer.states.begin(), layer.states.end(),
                       [&](const AnimatorState& s) { return s.name == name; });
}

void ValidateParameters(std::vector<AnimatorParameter>& parameters, Problems& problems) {
    // Names are unique across types: a float and a trigger both called 'Cry' count as a repeat,
    // and the first one stays.
    std::set<std::string> seen;
    std::erase_if(parameters, [&](const AnimatorParameter& p) {
        if (p.name.empty()) {
            problems.Report("a parameter without a name is dropped");
            return true;
        }
        if (!seen.insert(p.name).second) {
            problems.Report("parameter '{}' is declared twice; the second is dropped", p.name);
            return true;
        }
        return false;
    });
}

void ValidateState(AnimatorState& state, const std::string& where, const AnimatorLayer& layer,
                   const std::vector<AnimatorParameter>& parameters, Problems& problems) {
    // An empty motion is a valid choice and is not reported. Clearing an unknown one turns the
    // state into that same rest-pose case.
    if (!state.motion.empty() && !FindMotion(state.motion)) {
        problems.Report("{} state '{}': no motion '{}'; it holds the rest pose", where, state.name,
                        state.motion);
        state.motion.clear();
    }
    // Written as a negated comparison so that NaN fails it too; infinity needs its own test. Thus
    // -1, NaN and infinity all become 0, while a speed of 0 passes and holds the state still.
    if (!(state.speed >= 0.0f) || std::isinf(state.speed)) {
        problems.Report("{} state '{}': speed {} must be 0 or more; 0 is used", where, state.name,
                        state.speed);
        state.speed = 0.0f;
    }
    if (!state.speedParameter.empty()) {
        const AnimatorParameter* p = FindParameter(parameters, state.speedParameter);
        // A trigger with the right name is refused as well. Once the name is cleared, the state
        // runs at its own speed alone.
        if (!p || p->type != AnimatorParameterType::Float) {
            problems.Report("{} state '{}': no float parameter '{}' for its speed", where, state.name,
                            state.speedParameter);
            state.speedParameter.clear();
        }
    }
    // A state may name itself here. Clearing an unknown name makes a state that does not loop hold
    // its last pose.
    if (!state.next.empty() && !HasState(layer, state.next)) {
        problems.Report("{} state '{}': no next state '{}'", where, state.name, state.next);
        state.next.clear();
    }
}

void ValidateLayer(AnimatorLayer& layer, const std::string& where,
                   const std::vector<AnimatorParameter>& parameters, Problems& problems) {
    if (!(layer.weight >= 0.0f && layer.weight <= 1.0f)) {
        problems.Report("{}: weight {} must be within 0 and 1", where, layer.weight);
        // 1.5 becomes 1 and -0.2 becomes 0. NaN would pass through clamp unchanged, so it is
        // replaced with the default weight of 1.
        layer.weight = std::isnan(layer.weight) ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
    }
    std::set<std::string> seen;
    // States are dropped before anything looks them up, so next states, the default state and
    // transitions are matched only against states that remain.
    std::erase_if(layer.states, [&](const AnimatorState& s) {
        if (s.name.empty()) {
            problems.Report("{}: a state without a name is dropped", where);
            return true;
        }
        if (!seen.insert(s.name).second) {
            problems.Report("{}: state '{}' is declared twice; the second is dropped", where, s.name);
            return true;
        }
        return false;
    });
    for (AnimatorState& state : layer.states) {
        ValidateState(state, where, layer, parameters, problems);
    }
    if (!layer.defaultState.empty() && !HasState(layer, layer.defaultState)) {
        problems.Report("{}: no default state '{}'; the first state is used", where, layer.defaultState);
        layer.defaultState.clear();
    }
    // An empty trigger or target is dropped by the same lookups, since no unnamed parameter or
    // state is left by now. Only `from` may be empty, meaning any state.
    std::erase_if(layer.transitions, [&](const AnimatorTransition& t) {
        const AnimatorParameter* trigger = FindParameter(parameters, t.trigger);
        if (!trigger || trigger->type != AnimatorParameterType::Trigger) {
            problems.Report("{}: a transition needs a trigger parameter, not '{}'; it is dropped", where,
                            t.trigger);
            return true;
        }
        if (!HasState(layer, t.to) || (!t.from.empty() && !HasState(layer, t.from))) {
            problems.Report(
                "{}: the transition on '{}' from '{}' to '{}' names an unknown state; it is dropped", where,
                t.trigger, t.from.empty() ? "any state" : t.from, t.to);
            return true;
        }
        return false;
    });
}

// Motions that cannot be found count for neither kind, so a false `humanoid` asks for a known
// motion of the other kind. A controller that mixes both kinds gives true for both questions.
bool PlaysMotion(const AnimatorController& controller, bool humanoid) {
    for (const AnimatorLayer& layer : controller.layers) {
        for (const AnimatorState& state : layer.states) {
            const Motion* m = FindMotion(state.motion);
            if (m && m->humanoid == humanoid) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int AnimatorController::Validate(const std::string& source) {
    Problems problems(source);
    ValidateParameters(parameters, problems);
    for (size_t i = 0; i < layers.size(); ++i) {
        // Gives messages a place such as "layer 1 'Arms'", or just "layer 1" when the layer has no
        // name.
        const std::string where =
            "layer " + std::to_string(i) + (layers[i].name.empty() ? "" : " '" + layers[i].name + "'");
        ValidateLayer(layers[i], where, parameters, problems);
    }
    return problems.Count();
}

bool AnimatorController::NeedsHumanoid() const {
    return PlaysMotion(*this, true);
}

bool AnimatorController::DrivesScale() const {
    return PlaysMotion(*this, false);
}

} // namespace engine
