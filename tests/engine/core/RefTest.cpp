/*
 * Checks when a handle stops giving its target. Destroy only marks an object, its children or a
 * component as doomed; the target stays in memory until the frame ends, and handles still return
 * it until then. Each test makes handles, destroys something, and looks at them before and after
 * stepping one frame. ClearScene is the exception that takes effect at once.
 */
#include "engine/core/Ref.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A type of its own, so that GetComponent<Seat> can't be answered by some other component.
class Seat : public Component {};

using RefTest = TestWorld;

TEST_F(RefTest, ObjectHandleReadsAsNoneOnlyAfterTheEndOfTheFrame) {
    GameObject& stand = CreateObject("Stand");
    GameObject& bike = CreateObject("Bike", &stand);
    Ref<GameObject> standRef(&stand);
    Ref<GameObject> bikeRef(&bike);
    Ref<Seat> seatRef(bike.AddComponent<Seat>());
    StepFrames(1);

    // Destroying the parent dooms the child in the same call, though bike itself was never passed
    // to Destroy.
    GetWorld().Destroy(stand);
    EXPECT_EQ(standRef.Get(), &stand) << "destruction waits for the end of the frame";
    EXPECT_TRUE(bikeRef);
    EXPECT_TRUE(stand.IsDoomed());
    EXPECT_TRUE(bike.IsDoomed());

    StepFrames(1);
    EXPECT_FALSE(standRef);
    EXPECT_EQ(standRef, nullptr);
    EXPECT_EQ(bikeRef.Get(), nullptr);
    EXPECT_EQ(seatRef.Get(), nullptr) << "components go with their object";
    EXPECT_EQ(GetWorld().FindByPath("Stand/Bike"), nullptr);
}

TEST_F(RefTest, DoomedChildMovedOutOfItsParentStillGoes) {
    GameObject& stand = CreateObject("Stand");
    GameObject& bike = CreateObject("Bike", &stand);
    Ref<GameObject> bikeRef(&bike);
    GetWorld().Destroy(stand);
    // The child was doomed along with its parent, and the mark stays with it, so moving it to the
    // root afterwards doesn't save it.
    bike.GetTransform().SetParent(nullptr);
    StepFrames(1);
    EXPECT_FALSE(bikeRef);
    EXPECT_EQ(GetWorld().FindByPath("Bike"), nullptr);
}

TEST_F(RefTest, ComponentHandleReadsAsNoneAfterTheEndOfTheFrame) {
    GameObject& bike = CreateObject("Bike");
    Seat* seat = bike.AddComponent<Seat>();
    Ref<Seat> seatRef(seat);
    // A handle to the base type, made from the derived one, has to follow the same target and end
    // with it.
    Ref<Component> baseRef(seatRef);

    GetWorld().Destroy(*seat);
    // Handle and lookup part ways here: the handle reads the component until the frame ends, while
    // GetComponent skips it as soon as it is doomed.
    EXPECT_EQ(seatRef.Get(), seat);
    EXPECT_EQ(bike.GetComponent<Seat>(), nullptr) << "a doomed component is no longer looked up";

    StepFrames(1);
    EXPECT_FALSE(seatRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(bike.Components().empty());
    EXPECT_EQ(seatRef, Ref<Seat>()) << "a dead handle equals none";
}

TEST_F(RefTest, ClearSceneEndsHandlesAtOnce) {
    Ref<GameObject> ref(&CreateObject("Temporary"));
    // No frame is stepped between this and the check, so code that holds raw pointers across
    // ClearScene is left with dangling ones.
    GetWorld().ClearScene();
    EXPECT_FALSE(ref);
}

TEST_F(RefTest, HandlesCompareByTarget) {
    GameObject& a = CreateObject("A");
    GameObject& b = CreateObject("B");
    EXPECT_EQ(Ref<GameObject>(&a), Ref<GameObject>(&a));
    EXPECT_FALSE(Ref<GameObject>(&a) == Ref<GameObject>(&b));
    // An empty handle, one made from a null pointer and one that was reset all read as none.
    EXPECT_EQ(Ref<GameObject>(), nullptr);
    EXPECT_EQ(Ref<GameObject>(nullptr).Get(), nullptr);
    Ref<GameObject> reset(&a);
    reset.Reset();
    EXPECT_FALSE(reset);
    EXPECT_EQ(Ref<GameObject>(&a)->Name(), "A");
}

} // namespace
} // namespace engine
