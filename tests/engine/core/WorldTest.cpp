/*
 * Checks how a world finds objects and components, when it destroys them, and which components
 * hear about focus and quitting. The fixture builds one small tree whose two bikes share name and
 * tag but differ in being active, so a lookup's answer shows which filter and order it used. Small
 * component types record the callbacks they get. Destroy() takes effect at the end of a frame and
 * needs StepFrames(), while ClearScene() acts at once.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
namespace {

class Price : public Component {};
class Engine : public Component {};

// Remembers the application moments it hears.
class AppListener : public Component {
public:
    std::vector<std::string> heard;

protected:
    void OnFocusChanged(bool focused) override { heard.push_back(focused ? "focus gained" : "focus lost"); }
    void OnQuit() override { heard.push_back("quit"); }
};

// Counts into a variable of the caller, so the number can still be read after the component is
// gone.
class DestroyCounter : public Component {
public:
    explicit DestroyCounter(int& count) : count_(count) {}

protected:
    void OnDestroyed() override { ++count_; }

private:
    int& count_;
};

// Notes whether an object of another root is still there when this one is switched off. The note lives
// outside the component, which the clearing destroys.
struct Look {
    bool looked = false;
    bool found = false;
};

class LastLook : public Component {
public:
    std::string path;
    Look* note = nullptr;

protected:
    // Uses note without a check, so path and note must be set before the object is first switched
    // off.
    void OnDeactivate() override {
        note->looked = true;
        note->found = GetWorld().FindByPath(path) != nullptr;
    }
};

// A small showroom: Floor/Stand1/Bike, Floor/Stand2 (inactive)/Bike, UI.
class WorldTest : public TestWorld {
public:
    // Members are initialised in the order of their declaration, so a parent has to be declared
    // above its children; floor is already bound when stand1 takes its address. Creation order
    // also fixes the scene order that the lookups below expect.
    WorldTest()
        : floor(CreateObject("Floor")), stand1(CreateObject("Stand1", &floor)),
          bike1(CreateObject("Bike", &stand1)), stand2(CreateObject("Stand2", &floor)),
          bike2(CreateObject("Bike", &stand2)), ui(CreateObject("UI")) {
        // Switches off the bike below as well, though that bike's own flag stays on: reactivating
        // Stand2 is enough to bring it back.
        stand2.SetActive(false);
        bike1.SetTag("Vehicle");
        bike2.SetTag("Vehicle");
    }

    // Plain references, which do not notice destruction: a test that destroys an object must not
    // use its member afterwards. Ref<GameObject> is what turns empty.
    GameObject& floor;
    GameObject& stand1;
    GameObject& bike1;
    GameObject& stand2;
    GameObject& bike2;
    GameObject& ui;
    int destroyed = 0;
};

TEST_F(WorldTest, FindByNameSkipsInactiveObjectsUnlessAsked) {
    EXPECT_EQ(GetWorld().Find("Bike"), &bike1);
    EXPECT_EQ(GetWorld().Find("Stand2"), nullptr);
    EXPECT_EQ(GetWorld().Find("Stand2", true), &stand2);
    EXPECT_EQ(GetWorld().Find("Missing"), nullptr);
    stand1.SetActive(false);
    EXPECT_EQ(GetWorld().Find("Bike"), nullptr);
    EXPECT_EQ(GetWorld().Find("Bike", true), &bike1) << "first in scene order";
}

TEST_F(WorldTest, FindByPathReachesInactiveObjects) {
    EXPECT_EQ(GetWorld().FindByPath("Floor/Stand2/Bike"), &bike2);
    EXPECT_EQ(GetWorld().FindByPath("/Floor/Stand1"), &stand1);
    EXPECT_EQ(GetWorld().FindByPath("UI"), &ui);
    EXPECT_EQ(GetWorld().FindByPath("Floor/Bike"), nullptr);
    EXPECT_EQ(GetWorld().FindByPath("Stand1"), nullptr) << "paths start at a root";
    // Find() takes a path too, but keeps its filter for inactive objects, which FindByPath() does
    // not have.
    EXPECT_EQ(GetWorld().Find("Floor/Stand1/Bike"), &bike1);
    EXPECT_EQ(GetWorld().Find("Floor/Stand2/Bike"), nullptr);
    EXPECT_EQ(GetWorld().Find("Floor/Stand2/Bike", true), &bike2);
    EXPECT_EQ(bike2.Path(), "Floor/Stand2/Bike");
}

TEST_F(WorldTest, PathTriesEveryRootOfTheSameName) {
    // The first Floor has no Lamp, so a search that stopped at the first matching root would come
    // back empty.
    GameObject& other = CreateObject("Floor");
    GameObject& lamp = CreateObject("Lamp", &other);
    EXPECT_EQ(GetWorld().FindByPath("Floor/Lamp"), &lamp);
}

TEST_F(WorldTest, FindByTagSeesOnlyActiveObjects) {
    EXPECT_EQ(GetWorld().FindWithTag("Vehicle"), &bike1);
    EXPECT_EQ(GetWorld().FindAllWithTag("Vehicle"), std::vector<GameObject*>{&bike1});
    stand2.SetActive(true);
    EXPECT_EQ(GetWorld().FindAllWithTag("Vehicle"), (std::vector<GameObject*>{&bike1, &bike2}));
    // Objects whose tag was not set answer to "Untagged", and Floor comes first in scene order.
    EXPECT_EQ(GetWorld().FindWithTag("Untagged"), &floor);
    EXPECT_EQ(GetWorld().FindWithTag("Nothing"), nullptr);
}

TEST_F(WorldTest, FindComponentInSceneOrder) {
    Price* inactivePrice = bike2.AddComponent<Price>();
    EXPECT_EQ(GetWorld().FindComponent<Price>(), nullptr);
    EXPECT_EQ(GetWorld().FindComponent<Price>(true), inactivePrice);
    // UI's price is added before Stand1's and still listed after it: scene order goes depth first
    // through the tree (Floor, Stand1, its bike, Stand2, its bike, UI), whatever the order of
    // adding.
    Price* uiPrice = ui.AddComponent<Price>();
    Price* stand1Price = stand1.AddComponent<Price>();
    EXPECT_EQ(GetWorld().FindComponent<Price>(), stand1Price);
    EXPECT_EQ(GetWorld().FindComponents<Price>(), (std::vector<Price*>{stand1Price, uiPrice}));
    EXPECT_EQ(GetWorld().FindComponents<Price>(true),
              (std::vector<Price*>{stand1Price, inactivePrice, uiPrice}));
    EXPECT_EQ(GetWorld().FindComponent<Engine>(true), nullptr);

    EXPECT_EQ(floor.GetComponentInChildren<Price>(), stand1Price);
    EXPECT_EQ(floor.GetComponentsInChildren<Price>(true), (std::vector<Price*>{stand1Price, inactivePrice}));
    EXPECT_EQ(bike1.GetComponentInParent<Price>(), stand1Price);
}

TEST_F(WorldTest, ComponentsOfATypeAreListedUntilTheyDie) {
    // Both sides are sorted by address, so the test compares content and leaves the order of the
    // list open.
    auto ofType = [&](std::type_index type) {
        std::vector<Component*> list = GetWorld().ComponentsOfType(type);
        std::sort(list.begin(), list.end());
        return list;
    };
    auto sorted = [](std::vector<Component*> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    Price* inactive = bike2.AddComponent<Price>();
    Price* onStand = stand1.AddComponent<Price>();
    Price* onBike = bike1.AddComponent<Price>();
    Price* onUi = ui.AddComponent<Price>();
    Engine* engine = bike1.AddComponent<Engine>();
    EXPECT_EQ(ofType(typeid(Price)), sorted({inactive, onStand, onBike, onUi}));
    EXPECT_EQ(ofType(typeid(Engine)), sorted({engine}));
    EXPECT_TRUE(GetWorld().ComponentsOfType(typeid(DestroyCounter)).empty());

    GetWorld().Destroy(*onStand);
    EXPECT_EQ(ofType(typeid(Price)).size(), 4u) << "until the end of the frame";
    StepFrames(1);
    EXPECT_EQ(ofType(typeid(Price)), sorted({inactive, onBike, onUi}));
    // With its object and the objects below it.
    GetWorld().Destroy(stand1);
    StepFrames(1);
    EXPECT_EQ(ofType(typeid(Price)), sorted({inactive, onUi}));
    EXPECT_TRUE(GetWorld().ComponentsOfType(typeid(Engine)).empty());
    GetWorld().ClearScene();
    EXPECT_TRUE(GetWorld().ComponentsOfType(typeid(Price)).empty());
}

TEST_F(WorldTest, ClearSceneDestroysAllButTheKeptRoots) {
    bike1.AddComponent<DestroyCounter>(destroyed);
    GameObject& keeper = CreateObject("Keeper");
    GameObject& keptChild = CreateObject("KeptChild", &keeper);
    keptChild.AddComponent<DestroyCounter>(destroyed);
    GetWorld().KeepAlive(keeper);
    Ref<GameObject> floorRef(&floor);
    StepFrames(1);

    GetWorld().ClearScene();
    // One from the bike, none from KeptChild, which has a counter too and is spared because its
    // root is kept. The second check, a frame later, shows that the moment is not delivered twice.
    EXPECT_EQ(destroyed, 1) << "cleared at once, with the destruction moment";
    EXPECT_FALSE(floorRef);
    ASSERT_EQ(GetWorld().RootTransforms().size(), 1u);
    EXPECT_EQ(GetWorld().FindByPath("Keeper/KeptChild"), &keptChild);
    EXPECT_TRUE(keptChild.ActiveInScene());
    StepFrames(1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WorldTest, ClearSceneSwitchesEverythingOffBeforeDestroyingAny) {
    // UI comes after Floor among the roots, so Floor is destroyed first.
    Look note;
    auto* look = ui.AddComponent<LastLook>();
    look->path = "Floor/Stand1/Bike";
    look->note = &note;
    StepFrames(1);

    // Clearing has to run in two passes: had Floor been destroyed before UI was switched off, UI's
    // last look would find no bike.
    GetWorld().ClearScene();
    EXPECT_TRUE(note.looked);
    EXPECT_TRUE(note.found);
}

TEST_F(WorldTest, OnlyRootsCanBeKept) {
    LogCapture log;
    GetWorld().KeepAlive(stand1);
    EXPECT_TRUE(log.Contains("Floor/Stand1"));
    GetWorld().ClearScene();
    EXPECT_TRUE(GetWorld().RootTransforms().empty());
}

TEST_F(WorldTest, FocusAndQuitReachActiveComponents) {
    auto* active = ui.AddComponent<AppListener>();
    auto* inactive = bike2.AddComponent<AppListener>();
    GetWorld().SetFocus(false);
    // Repeats the state already set, which must not be heard again: "focus lost" appears once
    // below.
    GetWorld().SetFocus(false);
    GetWorld().SetFocus(true);
    GetWorld().NotifyQuit();
    EXPECT_EQ(active->heard, (std::vector<std::string>{"focus lost", "focus gained", "quit"}));
    EXPECT_TRUE(inactive->heard.empty());
    EXPECT_TRUE(GetWorld().GetApplication().IsFocused());
}

TEST_F(WorldTest, CurrentIsTheNewestLiveWorld) {
    EXPECT_EQ(World::Current(), &GetWorld());
    {
        // The inner world takes over while it lives; once it is destroyed, the outer one must be
        // current again.
        World inner;
        EXPECT_EQ(World::Current(), &inner);
    }
    EXPECT_EQ(World::Current(), &GetWorld());
}

} // namespace
} // namespace engine
