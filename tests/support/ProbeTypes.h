#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"
#include "engine/data/Picture.h"
#include "engine/data/TemplateRef.h"

#include <cstdint>
#include <string>
#include <vector>

// Reflected components with a field of every kind the registry knows, for the data and script tests.
namespace probes {

enum class Mode { Idle, Running, Broken };

struct Size {
    float length = 1.0f;
    float width = 0.5f;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Trim {
    std::string colour = "red";
    int doors = 2;
    Size size;
    friend bool operator==(const Trim&, const Trim&) = default;
};

class Gauge : public engine::Component {
public:
    std::string label = "gauge";
    float level = 0.5f;

    void Fill(float amount) { level += amount; }
};

class Probe : public Gauge {
public:
    int count = 3;
    Mode mode = Mode::Idle;
    Trim trim;
    std::vector<int> stops{1, 2};
    std::vector<Trim> trims;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> partner;
    engine::Ref<engine::Component> part;
    engine::Picture icon;
    engine::TemplateRef spawn;
    engine::ActionList onUse;
    int uses = 0;
    int64_t total = 0;

    void Add(int amount) { count += amount; }
    void Rename(const std::string& text) { label = text; }
    void Configure(int newCount, float newLevel, Mode newMode) {
        count = newCount;
        level = newLevel;
        mode = newMode;
    }
    void Aim(engine::Ref<engine::GameObject> object) { target = object; }
    void Use() {
        ++uses;
        onUse.Invoke();
    }
};

// Writes "label:moment" into Journal() for the moments that scene loading orders.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Journal();

    std::string label = "recorder";

protected:
    void OnCreate() override { Journal().push_back(label + ":create"); }
    void OnActivate() override { Journal().push_back(label + ":activate"); }
    void OnFirstFrame() override { Journal().push_back(label + ":first"); }
    void OnFrame() override { Journal().push_back(label + ":frame"); }
    void OnDestroyed() override { Journal().push_back(label + ":destroyed"); }
};

// Registers Gauge, Probe (on Gauge), Recorder, the Mode enum and the Trim and Size records; once per program.
void RegisterProbeTypes();

} // namespace probes
