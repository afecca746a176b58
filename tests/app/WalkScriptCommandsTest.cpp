/*
 * Checks script commands that walk the player into and out of trigger volumes, using a small
 * physics world instead of a shipped scene. The fixture places a trigger box and a tagged player
 * apart from each other, and a listener on the box records each contact in order. Tests feed
 * single script lines to the driver, then compare that record, the player's position or the error
 * text. The record starts empty, so whatever it holds was caused by the lines a test ran.
 */
#include "app/showroom/WalkScriptCommands.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/script/ScriptDriver.h"
#include "tests/support/ScriptTestWorld.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Writes the trigger moments a stand hears, as "entered Player" / "left Player".
class StandEar : public Component {
public:
    std::vector<std::string> heard;

protected:
    void OnTriggerEntered(Collider& other) override {
        heard.push_back("entered " + other.GetGameObject().Name());
    }
    void OnTriggerLeft(Collider& other) override { heard.push_back("left " + other.GetGameObject().Name()); }
};

class WalkScriptCommandsTest : public ScriptTestWorld {
public:
    // The box is centred on x = 6 and 3 wide, so it spans x from 4.5 to 7.5, while the player
    // starts at x = 0, well outside it.
    WalkScriptCommandsTest() {
        RegisterPhysicsTypes();
        AddWalkScriptCommands(driver, GetWorld());
        GameObject& stand = CreateObject("Stand");
        stand.GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
        auto* volume = stand.AddComponent<BoxCollider>();
        volume->size = {3.0f, 2.0f, 3.0f};
        volume->center = {0.0f, 1.0f, 0.0f};
        volume->isTrigger = true;
        ear = stand.AddComponent<StandEar>();

        GameObject& player = CreateObject("Player");
        player.SetTag("Player");
        player.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        player.AddComponent<CapsuleCollider>()->height = 1.8f;
        player.AddComponent<CharacterMover>();
        StepFrames(2);
    }

    StandEar* ear = nullptr;
};

TEST_F(WalkScriptCommandsTest, EnterAndLeaveMakeRealContacts) {
    ASSERT_TRUE(Line("enter Stand")) << error;
    EXPECT_EQ(ear->heard, std::vector<std::string>{"entered Player"});
    ASSERT_TRUE(Line("leave Stand")) << error;
    // The whole list is compared, so a repeated or reordered contact fails too.
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"entered Player", "left Player"}));
    // Stepping out happens on the side the rig stood, clear of the volume.
    const Vec3 at = GetWorld().FindByPath("Player")->GetTransform().Position();
    // Measures the distance on the ground from the stand's centre; 1.5 is half the box's width.
    EXPECT_GT(glm::length(Vec2(at.x - 6.0f, at.z)), 1.5f);
}

TEST_F(WalkScriptCommandsTest, RefusalsStopTheScriptWithAReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    GameObject& wall = CreateObject("Wall");
    // This collider is not made a trigger, which is why leaving it is refused.
    wall.AddComponent<BoxCollider>();
    for (const Case& c : {Case{"enter", "usage: enter TARGET"}, Case{"enter Nowhere/Stand", "no object at"},
                          Case{"leave Wall", "has no active trigger volume"}}) {
        EXPECT_FALSE(Line(c.line)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
    // Done after the loop so the cases above fail for their own reasons; the target here is valid,
    // leaving the inactive player as the only obstacle.
    GetWorld().FindByPath("Player")->SetActive(false);
    EXPECT_FALSE(Line("enter Stand"));
    EXPECT_NE(error.find("no active object is tagged Player"), std::string::npos) << error;
    EXPECT_TRUE(ear->heard.empty());
}

} // namespace
} // namespace engine
