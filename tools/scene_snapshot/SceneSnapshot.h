#pragma once

#include "engine/data/TypeInfo.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

// The object trees the shipped scenes and templates build, written out in full: every object with its
// placement, flags and every reflected field of every component, as the data sets them (before any
// component's creation moment). Only what differs from a fresh object or component is written, so the file
// reads like a scene without templates. The committed snapshot shows, in its diff, what a change of scene or
// template data does to the game.
class SceneSnapshot {
public:
    // The scenes and templates the snapshot covers (every template in assets/templates when it is written).
    struct Contents {
        std::vector<std::string> scenes;
        std::vector<std::string> templates;
    };

    // The dealership and the demo, and every template in assets/templates now.
    static Contents Shipped();
    // The scenes and templates a snapshot holds.
    static Contents Of(const engine::Json& snapshot);
    // {"scenes": {name: [roots]}, "templates": {name: tree}}; each is built in a world of its own.
    static engine::Json Take(const Contents& contents);
    // The snapshot as the committed file has it: one object a line, children indented below their parent, so
    // that a change shows in a diff as the lines of the objects it touched.
    static std::string Text(const engine::Json& snapshot);
    // One object and everything below it.
    static engine::Json Tree(const engine::GameObject& root);
    // The first place where two snapshots differ ("scenes/Gameplay/UI/Notices/CarSold: AutoDisable.delay:
    // 2.5 against 3"), or nothing when they are equal.
    static std::string FirstDifference(const engine::Json& expected, const engine::Json& actual);
};
