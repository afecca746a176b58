/*
 * Checks that animator controllers are repaired, loaded and bound to objects as intended. Validate
 * changes a controller in place, logs a message for each problem and returns their number, so the
 * tests look at all three. Load reads a controller by name from the animators folder under the
 * global assets root, and gives an empty optional when there is nothing usable. The last test
 * follows a controller from scene JSON through ObjectBuilder into a live Animator and then into a
 * clone.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/TemplateLibrary.h"
#include "tests/engine/anim/TestControllers.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace engine {
namespace {

// One way to damage a good controller: spoil breaks it, message is a part of the expected log
// line, and repaired tells whether the controller was put right.
struct Repair {
    const char* what;
    std::function<void(AnimatorController&)> spoil;
    const char* message;
    std::function<bool(const AnimatorController&)> repaired;
};

AnimatorState StateOf(const std::string& name, const std::string& motion) {
    AnimatorState s;
    s.name = name;
    s.motion = motion;
    return s;
}

// Looks at the first layer only, which is where every row below does its damage to states.
const AnimatorState& State(const AnimatorController& c, size_t i) {
    return c.layers[0].states[i];
}

TEST(AnimatorControllerTest, ValidationRepairsWhatCannotPlayAndSaysWhy) {
    // Repairs depend on the damage. An unknown name in a state or layer is emptied, a number is
    // brought back into range (speed -2 becomes 0, weight 3 becomes 1), and a bad transition or a
    // repeated or nameless item is dropped. The sizes 5 and 2 are those of Person before the extra
    // item was pushed, so the original is kept and the addition goes.
    const Repair repairs[] = {
        {"unknown motion", [](AnimatorController& c) { c.layers[0].states[1].motion = "moonwalk"; },
         "no motion 'moonwalk'", [](const AnimatorController& c) { return State(c, 1).motion.empty(); }},
        {"repeated state",
         [](AnimatorController& c) { c.layers[0].states.push_back(StateOf("Walk", "run")); },
         "state 'Walk' is declared twice",
         [](const AnimatorController& c) { return c.layers[0].states.size() == 5; }},
        {"unnamed state", [](AnimatorController& c) { c.layers[0].states.push_back(StateOf("", "run")); },
         "a state without a name",
         [](const AnimatorController& c) { return c.layers[0].states.size() == 5; }},
        {"unknown next", [](AnimatorController& c) { c.layers[0].states[3].next = "Nowhere"; },
         "no next state 'Nowhere'", [](const AnimatorController& c) { return State(c, 3).next.empty(); }},
        {"unknown speed parameter",
         [](AnimatorController& c) { c.layers[0].states[1].speedParameter = "pace"; },
         "no float parameter 'pace'",
         [](const AnimatorController& c) { return State(c, 1).speedParameter.empty(); }},
        {"trigger as speed", [](AnimatorController& c) { c.layers[0].states[1].speedParameter = "Cry"; },
         "no float parameter 'Cry'",
         [](const AnimatorController& c) { return State(c, 1).speedParameter.empty(); }},
        {"negative speed", [](AnimatorController& c) { c.layers[0].states[0].speed = -2.0f; }, "speed -2",
         [](const AnimatorController& c) { return State(c, 0).speed == 0.0f; }},
        {"unknown default", [](AnimatorController& c) { c.layers[0].defaultState = "Lost"; },
         "no default state 'Lost'",
         [](const AnimatorController& c) { return c.layers[0].defaultState.empty(); }},
        {"weight above 1", [](AnimatorController& c) { c.layers[0].weight = 3.0f; }, "weight 3",
         [](const AnimatorController& c) { return c.layers[0].weight == 1.0f; }},
        {"transition on a float",
         [](AnimatorController& c) { c.layers[0].transitions[0].trigger = "animSpeed"; },
         "needs a trigger parameter, not 'animSpeed'",
         [](const AnimatorController& c) { return c.layers[0].transitions.empty(); }},
        {"transition to nowhere", [](AnimatorController& c) { c.layers[0].transitions[0].to = "Gone"; },
         "names an unknown state",
         [](const AnimatorController& c) { return c.layers[0].transitions.empty(); }},
        {"repeated parameter", [](AnimatorController& c) { c.parameters.push_back(c.parameters[0]); },
         "parameter 'animSpeed' is declared twice",
         [](const AnimatorController& c) { return c.parameters.size() == 2; }},
    };
    for (const Repair& r : repairs) {
        SCOPED_TRACE(r.what);
        // A fresh controller for each row, so that exactly one thing is wrong with it.
        AnimatorController c = testing_controllers::Person();
        r.spoil(c);
        LogCapture log;
        // Exactly 1: a single fault must not set off further complaints, for example about items
        // that refer to the repaired one.
        EXPECT_EQ(c.Validate("Person.json"), 1);
        EXPECT_TRUE(log.Contains(std::string("Person.json: ")));
        EXPECT_TRUE(log.Contains(r.message));
        EXPECT_TRUE(r.repaired(c));
    }
    // The counterpart to the table: a controller without faults must come through with no problem
    // counted and nothing altered.
    AnimatorController sound = testing_controllers::Person();
    EXPECT_EQ(sound.Validate("Person.json"), 0);
    EXPECT_EQ(sound, testing_controllers::Person());
}

TEST(AnimatorControllerTest, TheShippedControllersLoadCleanly) {
    World world;
    const ReadContext ctx(world, "test");
    LogCapture log;
    std::optional<AnimatorController> person = AnimatorController::Load("Person", ctx);
    ASSERT_TRUE(person);
    // Checked before Attention is loaded, so it speaks for Person alone.
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(person->layers.size(), 1u);
    EXPECT_TRUE(person->layers[0].ikPass);
    std::vector<std::string> names;
    for (const AnimatorState& s : person->layers[0].states) {
        names.push_back(s.name);
    }
    // The order is compared as well as the names, so inserting or moving a state in the shipped
    // file means changing this list.
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Walk", "Run", "Think", "Peek", "Hurt", "Attack",
                                               "Cry", "Sit"}));
    EXPECT_TRUE(person->NeedsHumanoid());
    EXPECT_FALSE(person->DrivesScale());

    std::optional<AnimatorController> attention = AnimatorController::Load("Attention", ctx);
    ASSERT_TRUE(attention);
    // The opposite answers to Person's on both questions, so neither can be a constant.
    EXPECT_FALSE(attention->NeedsHumanoid());
    EXPECT_TRUE(attention->DrivesScale());
}

TEST(AnimatorControllerTest, ABrokenFileIsLoggedWithItsNameAndTheGoodFieldsStay) {
    const TempFolder folder("anim-controller");
    const std::filesystem::path& root = folder.Path();
    // The folder must exist first, because an ofstream does not create directories. Each stream
    // below is a temporary that closes with its statement, so the files are complete before they
    // are loaded.
    std::filesystem::create_directories(root / "animators");
    std::ofstream(root / "animators" / "Typo.json")
        << R"({"parameters": [{"name": "animSpeed", "defaultValue": "fast"}],
              "layers": [{"name": "Base", "states": [{"name": "Idle", "motion": "idle"}]}]})";
    std::ofstream(root / "animators" / "Garbage.json") << "{ not json";
    // The assets root is shared by the whole process. It is put back before the first check
    // because a failed ASSERT leaves the test at once and would otherwise leave later tests with
    // the temporary folder.
    const std::filesystem::path oldRoot = Assets::Root();
    Assets::SetRoot(root);
    World world;
    const ReadContext ctx(world, "test");
    LogCapture log;
    std::optional<AnimatorController> typo = AnimatorController::Load("Typo", ctx);
    std::optional<AnimatorController> garbage = AnimatorController::Load("Garbage", ctx);
    std::optional<AnimatorController> missing = AnimatorController::Load("Missing", ctx);
    Assets::SetRoot(oldRoot);

    EXPECT_TRUE(log.Contains("animators/Typo.json"));
    EXPECT_TRUE(log.Contains("defaultValue"));
    // A value of the wrong type costs only that field: "fast" is logged as a bad defaultValue,
    // while the layer and its state still load. Text that is not JSON, or a missing file, gives no
    // controller at all.
    ASSERT_TRUE(typo);
    ASSERT_EQ(typo->layers.size(), 1u);
    EXPECT_EQ(typo->layers[0].states[0].name, "Idle");
    EXPECT_FALSE(garbage);
    EXPECT_TRUE(log.Contains("Garbage.json"));
    EXPECT_FALSE(missing);
}

TEST(AnimatorControllerTest, AnAnimatorLoadsFromSceneDataWithAnInlineControllerAndCopiesWithIt) {
    // Must come before the builder runs, which looks up "Animator" by its registered name.
    RegisterAnimTypes();
    World world;
    // Two Animators on one object cover both sources: the first carries its controller inline, the
    // second names an asset.
    const Json entry = Json::parse(R"({
        "name": "Guard",
        "components": [{"type": "Animator", "applyRootMotion": true, "controller": {
            "parameters": [{"name": "animSpeed", "defaultValue": 1}],
            "layers": [{"name": "Base", "ikPass": true, "defaultState": "Idle", "states": [
                {"name": "Idle", "motion": "idle"}, {"name": "Run", "motion": "run", "speedParameter": "animSpeed"}]}]}},
            {"type": "Animator", "controllerAsset": "Attention"}]})");
    {
        // The batch ends with this block, so the object is looked at only after the builder has
        // finished and the batch has closed.
        World::Batch batch(world);
        ObjectBuilder builder(world, "test");
        builder.Add(entry, nullptr);
        builder.Finish();
        EXPECT_EQ(builder.ErrorCount(), 0);
    }
    GameObject* guard = world.FindByPath("Guard");
    ASSERT_NE(guard, nullptr);
    const std::vector<Animator*> animators = guard->GetComponents<Animator>();
    ASSERT_EQ(animators.size(), 2u);
    EXPECT_TRUE(animators[0]->applyRootMotion);
    EXPECT_EQ(animators[0]->CurrentStateName(), "Idle");
    EXPECT_TRUE(animators[0]->IsHuman());
    // The inline controller has no state called Pulse, so this one can only come from the
    // Attention asset.
    EXPECT_EQ(animators[1]->CurrentStateName(), "Pulse");
    // The entry lists no children, so these bones were made for the humanoid controller.
    EXPECT_NE(world.FindByPath("Guard/Hips/Spine/Head"), nullptr);

    // A copy carries the controller and binds to the copied bones instead of building new ones.
    GameObject* second = world.System<TemplateLibrary>().Clone(*guard);
    ASSERT_NE(second, nullptr);
    auto* copied = second->GetComponent<Animator>();
    EXPECT_EQ(copied->controller, animators[0]->controller);
    // One child means one skeleton; building new bones beside the copied ones would give two.
    EXPECT_EQ(second->GetTransform().ChildCount(), 1);
    Transform* head = copied->GetBoneTransform(HumanBone::Head);
    ASSERT_NE(head, nullptr);
    // Guards against a copy whose bone lookup still leads to the first guard's head, which would
    // make one animator move the other's body.
    EXPECT_TRUE(head->IsChildOf(second->GetTransform()));
}

} // namespace
} // namespace engine
