/*
 * Tests a door's timed swing by opening or closing it, stepping a known number of frames and
 * reading the leaves' yaw. The door's two events write notes into the journal, which shows when
 * and how often they ran. The leaves are objects of their own beside the door, so their angles can
 * still be read after the door is switched off or destroyed.
 */
#include "game/floor/DoorHandler.h"

#include "engine/core/Transform.h"
#include "game/floor/GameFloorTypes.h"
#include "tests/game/util/UtilTestWorld.h"

#include <cmath>

namespace {

constexpr float ANGLE_TOLERANCE = 1e-3f;

// Leaves swing in 0.5 s of 0.1 s frames: a door opened on frame 0 stands open on frame 5. With autoClose its
// 1 s close wait ends on frame 10, so it swings shut over frames 11 to 15.
class DoorHandlerTest : public UtilTestWorld {
protected:
    // Leaf2 rests at 30 degrees, not 0, so a door that closed its leaves to a fixed zero would be
    // caught.
    DoorHandlerTest() {
        RegisterGameFloorTypes();
        SetFrameTime(0.1);
        Build(R"({"name": "Leaf1"})");
        Build(R"({"name": "Leaf2", "rotation": [0, 30, 0]})");
    }

    // The door as a scene gives it, stepped through its first frame.
    DoorHandler& Door(const std::string& fields, const std::string& leaves = R"("door_1": "Leaf1")") {
        // The leaves text has no leading comma but the fields text must bring its own, since it is
        // appended directly after. A field repeated there, such as openTime, replaces the earlier
        // value because the parser keeps the last one.
        engine::GameObject& object =
            Build(R"({"name": "Door", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 1]},
            {"type": "DoorHandler", "openTime": 0.5, "closeDelay": 1, "door_1_Rot": [0, 90, 0],
             "door_2_Rot": [0, -60, 0], "extra": )" +
                  Says("extra") + R"(, "extraOnClose": )" + Says("closed") + ", " + leaves + fields + "}]}");
        StepFrames(1);
        return *object.GetComponent<DoorHandler>();
    }
    // In -180 to 180, as the angles read back from a rotation may come in 0 to 360.
    float Yaw(const char* leaf) {
        // A leaf at -60 may read back as 300, and remainder(300, 360) gives -60 again. A reading
        // just under 360 likewise becomes a tiny negative number, which still passes as near 0.
        const float yaw = GetWorld().FindByPath(leaf)->GetTransform().LocalEulerAngles().y;
        return std::remainder(yaw, 360.0f);
    }
    static bool TriggerOn(const DoorHandler& door) { return door._collider->Enabled(); }
};

// The swing is linear: after 3 of 5 frames the leaf is at 90 * 3/5 = 54 degrees, and 4 frames into
// closing, on frame 14, at 90 * 1/5 = 18. The opening note is there before a frame has passed,
// while the closing one waits for the leaf to be fully shut.
TEST_F(DoorHandlerTest, AutoCloseOpensWithTheTriggerOffThenShutsAfterTheDelayAndReArms) {
    DoorHandler& door = Door(R"(, "autoClose": true)");
    ASSERT_TRUE(door._collider);
    door.OpenDoor();
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"extra"});
    EXPECT_TRUE(door.isDoorOpened);
    EXPECT_FALSE(TriggerOn(door));
    StepFrames(3);
    EXPECT_NEAR(Yaw("Leaf1"), 54.0f, ANGLE_TOLERANCE);
    StepFrames(2);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE);

    StepFrames(5);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE) << "held open for closeDelay";
    StepFrames(4);
    EXPECT_NEAR(Yaw("Leaf1"), 18.0f, ANGLE_TOLERANCE);
    EXPECT_TRUE(door.isDoorOpened) << "closing still counts as open";
    EXPECT_TRUE(journal->notes.empty());
    StepFrames(1);
    EXPECT_NEAR(Yaw("Leaf1"), 0.0f, ANGLE_TOLERANCE);
    EXPECT_FALSE(door.isDoorOpened);
    EXPECT_TRUE(TriggerOn(door));
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"closed"});
    EXPECT_TRUE(door.GetGameObject().ActiveSelf());
}

// The second call comes on frame 2. The checks fall on frames 5 and 15, the times that belong to
// the first call; a wait restarted by the second would end two frames later.
TEST_F(DoorHandlerTest, OpeningTwiceSwingsOnceButRunsExtraEachTime) {
    DoorHandler& door = Door(R"(, "autoClose": true)");
    door.OpenDoor();
    StepFrames(2);
    door.OpenDoor();
    StepFrames(3);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE) << "a restarted swing would still be on its way";
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"extra", "extra"}));
    StepFrames(10);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"closed"}) << "the close wait was not restarted";
}

TEST_F(DoorHandlerTest, WithoutAutoCloseItStaysOpenUntilClosedAndCanThenOpenAgain) {
    DoorHandler& door = Door("");
    door.OpenDoor();
    StepSeconds(30);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE);
    EXPECT_TRUE(door.isDoorOpened);

    // CloseDoor also waits out closeDelay before it swings. The first call alone would have the
    // door shut after 10 + 5 = 15 frames; the second, made on frame 5, moves that to frame 20, so
    // at frame 15 the leaf is still at 90.
    door.CloseDoor();
    StepFrames(5);
    door.CloseDoor();
    StepFrames(10);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE) << "a second close restarts the wait";
    StepFrames(5);
    EXPECT_NEAR(Yaw("Leaf1"), 0.0f, ANGLE_TOLERANCE);
    EXPECT_FALSE(door.isDoorOpened);
    EXPECT_TRUE(TriggerOn(door));

    journal->Take();
    door.OpenDoor();
    StepFrames(5);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE);
}

// The door goes off on frame 15, when the swing ends, and its closing note must still arrive.
TEST_F(DoorHandlerTest, CanDisableSwitchesTheDoorOffOnceItHasShut) {
    DoorHandler& door = Door(R"(, "autoClose": true, "canDisable": true)");
    door.OpenDoor();
    StepFrames(5);
    EXPECT_TRUE(door.GetGameObject().ActiveSelf()) << "an open door stays on";
    StepFrames(10);
    EXPECT_FALSE(door.GetGameObject().ActiveSelf());
    EXPECT_NEAR(Yaw("Leaf1"), 0.0f, ANGLE_TOLERANCE);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"extra", "closed"}));
}

TEST_F(DoorHandlerTest, EachLeafSwingsBetweenItsOwnAnglesAndEitherMayBeMissing) {
    // The two flags say which leaves the door has been given; a leaf it lacks must stay at its
    // resting angle throughout.
    struct Case {
        const char* leaves;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {R"("door_1": "Leaf1")", true, false},
        {R"("door_2": "Leaf2")", false, true},
        {R"("door_1": "Leaf1", "door_2": "Leaf2")", true, true},
    };
    for (const Case& c : cases) {
        DoorHandler& door = Door(R"(, "autoClose": true)", c.leaves);
        door.OpenDoor();
        StepFrames(5);
        EXPECT_NEAR(Yaw("Leaf1"), c.first ? 90.0f : 0.0f, ANGLE_TOLERANCE) << c.leaves;
        // The open angle is absolute, not added to the resting one: Leaf2 goes from 30 to -60,
        // where an offset would give -30.
        EXPECT_NEAR(Yaw("Leaf2"), c.second ? -60.0f : 30.0f, ANGLE_TOLERANCE) << c.leaves;
        StepFrames(10);
        EXPECT_NEAR(Yaw("Leaf1"), 0.0f, ANGLE_TOLERANCE) << c.leaves;
        EXPECT_NEAR(Yaw("Leaf2"), 30.0f, ANGLE_TOLERANCE) << c.leaves;
        EXPECT_EQ(journal->Take(), (std::vector<std::string>{"extra", "closed"})) << c.leaves;
        EXPECT_FALSE(door.isDoorOpened) << c.leaves;
        // The leaves stay in the world for the next case, so the old door is removed and a frame
        // passes before another one takes hold of them.
        GetWorld().Destroy(door.GetGameObject());
        StepFrames(1);
    }
}

// A swing computed as elapsed time over a zero duration could yield a yaw that is not a number,
// which EXPECT_NEAR would reject.
TEST_F(DoorHandlerTest, ZeroOpenTimeSwingsInOneFrame) {
    DoorHandler& door = Door(R"(, "openTime": 0)");
    door.OpenDoor();
    StepFrames(1);
    EXPECT_NEAR(Yaw("Leaf1"), 90.0f, ANGLE_TOLERANCE);
}

} // namespace
