#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Picture.h"
#include "engine/data/TemplateRef.h"
#include "tests/support/ProbeTypes.h"

#include <string>
#include <vector>

// Components for the save tests: one with saved fields of every kind beside designer and run-time fields, and
// one that notes what it sees at its creation and first frame.
namespace saveprobes {

class Keeper : public engine::Component {
public:
    int price = 100;
    std::string note = "authored";
    bool sold = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Keeper> partner;
    engine::Ref<engine::Component> part;
    engine::Picture icon;
    engine::TemplateRef spawn;
    std::vector<engine::Ref<engine::GameObject>> pool;
    probes::Trim trim;
    int frames = 0;
};

class Watcher : public engine::Component {
public:
    int value = 0;
    int seenAtCreate = -1;
    int seenAtFirstFrame = -1;
    std::string nameAtCreate;
    engine::Vec3 positionAtCreate{0.0f};

protected:
    void OnCreate() override {
        seenAtCreate = value;
        nameAtCreate = GetGameObject().Name();
        positionAtCreate = GetTransform().LocalPosition();
    }
    void OnFirstFrame() override { seenAtFirstFrame = value; }
};

// Registers Keeper and Watcher (and the shared probe types); once per program.
void RegisterSaveProbes();

} // namespace saveprobes
