/*
 * Checks that a held item follows the camera and that the controller swaps what it holds by
 * template name. The fixture builds one camera at a known pose and one controller, then each test
 * hands over an item or a template and reads the result. Poses are compared after a frame has been
 * stepped, since that is when the item is moved.
 */
#include "game/floor/ConstructionController.h"

#include "engine/core/Log.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "game/floor/GameFloorTypes.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vec3;

class ConstructionControllerTest : public engine::TestWorld {
protected:
    ConstructionControllerTest() {
        RegisterGameFloorTypes();
        GameObject& view = CreateObject("Camera");
        view.GetTransform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
        view.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        camera = view.AddComponent<engine::Camera>();
        controller = CreateObject("Constructor").AddComponent<ConstructionController>();
        // Runs the controller's start-up: no test assigns playerCamera, yet the first one expects
        // it to point at this camera.
        StepFrames(1);
    }

    engine::Camera* camera = nullptr;
    ConstructionController* controller = nullptr;
};

TEST_F(ConstructionControllerTest, TheItemIsHeldAtTheCameraPlusForwardTimesDistance) {
    EXPECT_EQ(controller->playerCamera.Get(), camera);
    GameObject& item = CreateObject("Item");
    controller->distance = 4.0f;
    controller->SetItemObject(&item);
    StepFrames(1);

    // Turned 90 degrees about the vertical, the camera looks along +X.
    EXPECT_LT(glm::length(item.GetTransform().Position() - Vec3(5.0f, 2.0f, 3.0f)), 1e-4f);
    // For a 90 degree turn w is about 0.7071, so the normalised quaternion is about (0.0079, -1,
    // 0, 0), nearly a half turn about X.
    const float w = camera->GetTransform().Rotation().w;
    const engine::Quat expected = glm::normalize(engine::Quat(w, -90.0f, 0.0f, 0.0f));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_GT(std::abs(glm::dot(item.GetTransform().Rotation(), expected)), 0.9999f);

    camera->GetTransform().SetPosition(Vec3(0.0f));
    StepFrames(1);
    EXPECT_LT(glm::length(item.GetTransform().Position() - Vec3(4.0f, 0.0f, 0.0f)), 1e-4f) << "every frame";
}

TEST_F(ConstructionControllerTest, ConstructingAnItemHoldsANewCopyAndAnUnknownTemplateKeepsTheItem) {
    GetWorld().System<engine::TemplateLibrary>().Define("Crate", engine::Json::parse(R"({"name": "Crate"})"));
    controller->StartConstructingItem(engine::TemplateRef{"Crate"});
    GameObject* held = controller->itemObject.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Name(), "Crate");

    engine::LogCapture log;
    controller->StartConstructingItem(engine::TemplateRef{"NoSuchItem"});
    // Compares pointers, so an equal but newly made crate would fail as well.
    EXPECT_EQ(controller->itemObject.Get(), held);
    EXPECT_TRUE(log.Contains("NoSuchItem"));
}

} // namespace
