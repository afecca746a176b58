#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class ReadContext;

enum class AnimatorParameterType { Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // A float's starting value.
    float defaultValue = 0.0f;
    friend bool operator==(const AnimatorParameter&, const AnimatorParameter&) = default;
};

struct AnimatorState {
    std::string name;
    // A procedural motion by name (engine/anim/Motion.h); a state without one holds the rest pose.
    std::string motion;
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speedParameter;
    bool loop = true;
    // Where a state that does not loop goes when it has played once; empty to hold its last pose.
    std::string next;
    friend bool operator==(const AnimatorState&, const AnimatorState&) = default;
};

// Setting the trigger while the layer is in `from` (any state when empty) plays `to` from its start.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
    friend bool operator==(const AnimatorTransition&, const AnimatorTransition&) = default;
};

struct AnimatorLayer {
    std::string name;
    // How much this layer's pose covers the layers before it; the first layer always counts fully.
    float weight = 1.0f;
    // Whether the object's components get the IK pass for this layer.
    bool ikPass = false;
    // The state the layer starts in; empty for the first one.
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    friend bool operator==(const AnimatorLayer&, const AnimatorLayer&) = default;
};

// What an animator plays: layers of named states, float parameters and triggers. Written as data, in
// assets/animators/<name>.json or inline in a scene:
//
//   {"parameters": [{"name": "animSpeed", "defaultValue": 1}, {"name": "Cry", "type": "Trigger"}],
//    "layers": [{"name": "Base", "ikPass": true, "defaultState": "Idle",
//                "states": [{"name": "Idle", "motion": "idle"},
//                           {"name": "Walk", "motion": "walk", "speedParameter": "animSpeed"},
//                           {"name": "Cry", "motion": "cry", "loop": false, "next": "Idle"}],
//                "transitions": [{"trigger": "Cry", "to": "Cry"}]}]}
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    friend bool operator==(const AnimatorController&, const AnimatorController&) = default;

    // Registers the controller's records and enums with the reflection registry (once).
    static void Reflect();

    // Reads assets/animators/<name>.json; a missing or broken file is logged and reads as nothing, a bad
    // field is logged and keeps its default.
    static std::optional<AnimatorController> Load(const std::string& name, const ReadContext& ctx);

    // Repairs what cannot play, logging each problem against `source`: unnamed or repeated states and
    // parameters are dropped, unknown motions leave the rest pose, an unknown next state or speed parameter
    // is cleared, transitions to unknown states or triggers are dropped, an unknown default state falls back
    // to the first, speeds below 0 become 0 and weights are kept within 0..1. Returns the number of problems.
    int Validate(const std::string& source);

    // Whether any state plays a humanoid motion (the animator then needs a rig), or one that scales its
    // object.
    bool NeedsHumanoid() const;
    bool DrivesScale() const;
};

} // namespace engine
