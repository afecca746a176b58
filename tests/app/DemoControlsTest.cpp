/*
 * Checks DemoControls on bare objects: one test switches between the first-person and third-person
 * rigs, the other hands control to the bike and back. Each calls the method twice, so the way
 * there and the way back are both covered.
 */
#include "app/showroom/sandbox/DemoControls.h"

#include "engine/core/GameObject.h"
#include "services/bike/BikeController.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class DemoControlsTest : public TestWorld {
protected:
    DemoControlsTest() {
        // Starts in first person: the third-person rig and its camera are off, which is the state
        // the first SwitchView must turn round.
        fps = &CreateObject("FPS");
        fps->GetTransform().SetPosition({1.0f, 1.0f, 2.0f});
        tps = &CreateObject("TPS");
        tps->SetActive(false);
        camera = &CreateObject("TPSCamera");
        camera->SetActive(false);
        controls = CreateObject("HUD").AddComponent<DemoControls>();
        controls->firstPerson = fps;
        controls->thirdPerson = tps;
        controls->thirdPersonCamera = camera;
    }
    GameObject* fps = nullptr;
    GameObject* tps = nullptr;
    GameObject* camera = nullptr;
    DemoControls* controls = nullptr;
};

TEST_F(DemoControlsTest, SwitchingViewsSwapsTheRigsHalfAMetreApart) {
    controls->SwitchView();
    EXPECT_FALSE(fps->ActiveSelf());
    EXPECT_TRUE(tps->ActiveSelf());
    EXPECT_TRUE(camera->ActiveSelf());
    // The rig takes over the place of the one it replaces, half a metre lower: y goes from 1.0 to
    // 0.5.
    EXPECT_EQ(tps->GetTransform().Position(), Vec3(1.0f, 0.5f, 2.0f));

    // Moved while in third person, so the way back must use the new place and not the one first
    // person was left at; y rises from 0.0 to 0.5.
    tps->GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
    controls->SwitchView();
    EXPECT_TRUE(fps->ActiveSelf());
    EXPECT_FALSE(tps->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_EQ(fps->GetTransform().Position(), Vec3(3.0f, 0.5f, 2.0f));
}

TEST_F(DemoControlsTest, BikeControlToggles) {
    auto* bike = CreateObject("Bike").AddComponent<BikeController>();
    GameObject& walking = CreateObject("WalkingControls");
    GameObject& riding = CreateObject("RidingControls");
    // Hidden by hand to match walking, so the first toggle has to swap both sets of controls.
    riding.SetActive(false);
    controls->bike = bike;
    controls->walkingControls = &walking;
    controls->ridingControls = &riding;
    controls->ToggleBikeControl();
    EXPECT_TRUE(bike->canControl);
    EXPECT_FALSE(walking.ActiveSelf());
    EXPECT_TRUE(riding.ActiveSelf());
    controls->ToggleBikeControl();
    EXPECT_FALSE(bike->canControl);
    EXPECT_TRUE(walking.ActiveSelf());
    EXPECT_FALSE(riding.ActiveSelf());
}

} // namespace
} // namespace engine
