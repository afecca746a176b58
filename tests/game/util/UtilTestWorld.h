#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ActionList.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/util/GameUtilTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Stands in for whatever a designer binds to an event, and writes down each call in order.
class Journal : public engine::Component {
public:
    std::vector<std::string> notes;
    void Note(std::string what) { notes.push_back(std::move(what)); }
    std::vector<std::string> Take() { return std::exchange(notes, {}); }
};

// Builds objects from scene data, as the scene loader does, with a "Journal" object for events to write to.
class UtilTestWorld : public engine::TestWorld {
public:
    UtilTestWorld() {
        RegisterGameUtilTypes();
        engine::Reflection::Instance().Register<Journal>("Journal").Operation("Note", &Journal::Note);
        journal = CreateObject("Journal").AddComponent<Journal>();
    }

    // A body the physics moves, so trigger volumes notice it: a kinematic box of `size` tagged `tag` at `at`,
    // past its first physics step.
    engine::GameObject& Body(const std::string& name, const std::string& tag, const engine::Vec3& at,
                             float size, engine::GameObject* parent = nullptr) {
        engine::GameObject& body = CreateObject(name, parent);
        body.SetTag(tag);
        body.GetTransform().SetPosition(at);
        body.AddComponent<engine::Rigidbody>()->isKinematic = true;
        body.AddComponent<engine::BoxCollider>()->size = {size, size, size};
        StepFrames(1);
        return body;
    }
    // An event that writes `what` into the journal.
    static std::string Says(const std::string& what) {
        return R"([{"target": "Journal", "call": "Note", "arg": ")" + what + R"("}])";
    }

    Journal* journal = nullptr;
};
