/*
 * Checks how a visitor follows its route: which waypoint comes next, when one counts as reached,
 * and how turning, animation, opening hours and state changes fit in. Visitors are built from JSON
 * fields and stepped once, so that their set-up has run before anything is read. Some tests then
 * call the controller by hand on a visitor held still by a walking speed of 0, while others let it
 * walk and watch its index and position from step to step. Loops over cases destroy their visitor
 * and step a frame before building the next.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/visitors/VisitorTestWorld.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

using engine::Vec3;

class AIControllerRouteTest : public VisitorTestWorld {
protected:
    // A patrolling visitor on a route of n waypoints, after its first frame; it stands still (no speed).
    AIController& Walker(int n, const std::string& fields = "") {
        // The visitor stands at the origin, so even the nearest point, (10, 0, 20), is about 22 m
        // off and the first frame cannot reach it.
        std::vector<Vec3> points;
        for (int i = 0; i < n; ++i) {
            points.push_back({10.0f * static_cast<float>(i + 1), 0.0f, 20.0f});
        }
        Floor();
        // The fields are raw JSON pasted behind the route, so a caller's text has to begin with a
        // comma.
        AIController& visitor = Visitor("Walker", {0, 0, 0},
                                        R"(, "walkSpeed": 0, "waypoints": )" + Route(points) + fields, false);
        StepFrames(1);
        EXPECT_EQ(visitor.state, AIStates::Patrol);
        return visitor;
    }
    // The list begins with the index before the first call, so it holds one entry more than there
    // are calls; the expected orders are written the same way.
    static std::vector<int> Advance(AIController& visitor, int times) {
        std::vector<int> order{visitor.currentWaypointIndex};
        for (int i = 0; i < times; ++i) {
            visitor.ChangeWaypointIndex();
            order.push_back(visitor.currentWaypointIndex);
        }
        return order;
    }
    static float Yaw(const AIController& visitor) { return visitor.GetTransform().EulerAngles().y; }
};

struct RouteCase {
    const char* name;
    int waypoints;
    bool isLoop;
    std::vector<int> order;
};

// Turning back at the last waypoint makes it the goal once more; a walker standing on it reaches it again
// at the next step, so it is walked 0, 1, 2, 3, 2, 1, 0, 1 while the calls see 3 twice.
TEST_F(AIControllerRouteTest, RoutesReverseAtTheirEndsOrLoop) {
    // The start does not repeat as the last waypoint does: at 0 the turn and the step to 1 happen
    // in one call. Two waypoints therefore give 0, 1, 1, 0, 1, 1, 0, and a single one stays at 0.
    const RouteCase cases[] = {
        {"reversing", 4, false, {0, 1, 2, 3, 3, 2, 1, 0, 1, 2, 3, 3, 2}},
        {"looping", 4, true, {0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {"two, reversing", 2, false, {0, 1, 1, 0, 1, 1, 0}},
        {"one, reversing", 1, false, {0, 0, 0, 0}},
        {"one, looping", 1, true, {0, 0, 0}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        AIController& visitor = Walker(c.waypoints, c.isLoop ? R"(, "isLoop": true)" : "");
        EXPECT_EQ(Advance(visitor, static_cast<int>(c.order.size()) - 1), c.order);
        GetWorld().Destroy(visitor.GetGameObject());
        StepFrames(1);
    }
}

// Random picks draw from the whole route, the current waypoint included, so about a quarter of
// them repeat it; leaving it out would bring the repeats to zero. isPingPong holds the direction
// and is tried both ways, because a random pick must not touch it.
TEST_F(AIControllerRouteTest, RandomRoutesPickAnyWaypointEvenTheSameAndKeepTheirDirection) {
    constexpr int PICKS = 8000;
    AIController& visitor = Walker(4, R"(, "isRandomWaypointOnReachingCurrentWaypoint": true)");
    for (const bool backwards : {false, true}) {
        visitor.isPingPong = backwards;
        std::map<int, int> counts;
        int repeats = 0;
        for (int i = 0; i < PICKS; ++i) {
            const int before = visitor.currentWaypointIndex;
            visitor.ChangeWaypointIndex();
            ++counts[visitor.currentWaypointIndex];
            repeats += visitor.currentWaypointIndex == before;
        }
        EXPECT_EQ(visitor.isPingPong, backwards);
        // The map has entries only for waypoints that were drawn, so one never picked would escape
        // the loop below.
        ASSERT_EQ(counts.size(), 4u);
        // Four standard deviations of a 1-in-4 share over 8000 picks is about 0.02.
        for (const auto& [index, count] : counts) {
            EXPECT_NEAR(count / double(PICKS), 0.25, 0.02) << index;
        }
        EXPECT_NEAR(repeats / double(PICKS), 0.25, 0.02);
    }
}

// Breaks one condition at a time: first a valid index in the wrong state, then the right state
// with index 4, one past the last of four waypoints. A refused call must leave the direction alone
// too.
TEST_F(AIControllerRouteTest, OnlyAPatrollingVisitorWithAnIndexOnItsRouteAdvances) {
    AIController& visitor = Walker(4);
    visitor.currentWaypointIndex = 2;
    visitor.state = AIStates::MakeDecision;
    visitor.ChangeWaypointIndex();
    EXPECT_EQ(visitor.currentWaypointIndex, 2);
    visitor.state = AIStates::Patrol;
    visitor.currentWaypointIndex = 4;
    visitor.ChangeWaypointIndex();
    EXPECT_EQ(visitor.currentWaypointIndex, 4);
    EXPECT_FALSE(visitor.isPingPong);
}

TEST_F(AIControllerRouteTest, AVisitorWithoutItsWaypointStandsAndSaysSoOnce) {
    // Has to exist before the visitor takes its first step, or the message could be missed. A
    // second is some fifty steps of 0.02 s, so a complaint repeated in each would show in the
    // count.
    engine::LogCapture log;
    Floor();
    AIController& visitor = Visitor("Lost", {0, 0, 0}, "", false);
    StepSeconds(1.0);
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    EXPECT_LT(Flat(PositionOf(visitor), {0, 0, 0}), 0.01f);
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("has no waypoint 0") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

struct ClosestCase {
    const char* name;
    std::vector<Vec3> points;
    Vec3 from;
    int expected;
};

TEST_F(AIControllerRouteTest, ClosestIndexLetsElementZeroWinTiesThenTheHighestIndex) {
    // In the tie without element 0 the distances are 5, 1, 3, 1, so indexes 1 and 3 are equal and
    // the higher wins. In the height case 3 m up loses to 2 m across, though by ground distance
    // alone index 0 would be nearest.
    const ClosestCase cases[] = {
        {"all equal", {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}, {0, 0, 0}, 0},
        {"tie without element 0", {{5, 0, 0}, {1, 0, 0}, {3, 0, 0}, {-1, 0, 0}}, {0, 0, 0}, 3},
        {"strictly nearest", {{5, 0, 0}, {4, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}}, {0, 0, 0}, 2},
        {"height counts", {{0, 3, 0}, {2, 0, 0}}, {0, 0, 0}, 1},
        {"one element", {{9, 9, 9}}, {0, 0, 0}, 0},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Ref<engine::GameObject>> spots;
        for (const Vec3& p : c.points) {
            spots.emplace_back(&Spot("P", p));
        }
        EXPECT_EQ(AIController::GetClosestIndex(c.from, spots), c.expected);
    }
}

TEST_F(AIControllerRouteTest, ClosestIndexOfNothingIsAnError) {
    try {
        AIController::GetClosestIndex({0, 0, 0}, {});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The list of other Transforms is empty");
    }
}

TEST_F(AIControllerRouteTest, ClosestIndexSkipsWaypointsThatAreGone) {
    std::vector<engine::Ref<engine::GameObject>> spots{&Spot("Near", {1, 0, 0}), &Spot("Far", {5, 0, 0})};
    // The destroyed waypoint was the nearest, yet its entry stays in the list, so the answer is 1:
    // a position in the full list, not among the survivors.
    GetWorld().Destroy(*spots[0]);
    StepFrames(1);
    EXPECT_EQ(AIController::GetClosestIndex({0, 0, 0}, spots), 1);
}

struct ArrivalCase {
    const char* name;
    float waypointHeight;
    float heightIgnore;
    bool reached;
};

// The visitor stands right below its waypoint: within the band only the ground distance counts, outside it
// the full distance does.
TEST_F(AIControllerRouteTest, ArrivalIgnoresHeightOnlyWithinTheBand) {
    // A height of 1.0 is under the band of 1.5, so the ground distance of 0 counts; 3.0 is over it
    // and stays 3 m away. With a band of 0.5 the full distance decides, and 0.6 arrives while 0.8
    // does not, so the arrival distance lies between the two.
    const ArrivalCase cases[] = {
        {"level", 0.0f, 1.5f, true},
        {"within the band", 1.0f, 1.5f, true},
        {"a floor up", 3.0f, 1.5f, false},
        {"outside a narrow band but close", 0.6f, 0.5f, true},
        {"outside a narrow band and too far", 0.8f, 0.5f, false},
    };
    Floor();
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string route = Route({{0, c.waypointHeight, 0}, {10, 0, 0}});
        AIController& visitor = Visitor("Below", {0, 0, 0},
                                        R"(, "walkSpeed": 0, "heightIgnore": )" +
                                            std::to_string(c.heightIgnore) + R"(, "waypoints": )" + route,
                                        false);
        // One step: the band is judged against the waypoint walked to, then the route advances.
        StepFrames(1);
        EXPECT_EQ(visitor.heightCondition, c.waypointHeight < c.heightIgnore);
        EXPECT_EQ(visitor.currentWaypointIndex, c.reached ? 1 : 0);
        GetWorld().Destroy(visitor.GetGameObject());
        StepFrames(1);
    }
}

// Two walkers on one route, one with an agent and one moved by its rigid body, both reverse at its ends.
TEST_F(AIControllerRouteTest, AgentAndRigidBodyWalkersFollowTheRouteInOrder) {
    Floor();
    for (const bool withAgent : {true, false}) {
        SCOPED_TRACE(withAgent ? "agent" : "rigid body");
        const std::string route = Route({{-6, 0, 0}, {0, 0, 3}, {6, 0, 0}});
        AIController& visitor = Visitor("Walker", {-9, 0, 0}, R"(, "waypoints": )" + route, withAgent);
        std::vector<int> reached;
        float largestTurn = 0.0f;
        int movingSteps = 0;
        int facingSteps = 0;
        for (int frame = 0; frame < 2000 && reached.size() < 5; ++frame) {
            const int before = visitor.currentWaypointIndex;
            const engine::Quat facing = visitor.GetTransform().Rotation();
            const Vec3 from = PositionOf(visitor);
            StepFrames(1);
            // The index moves on when a waypoint is reached, so the old value names the one
            // reached. Turning at waypoint 2 leaves the index unchanged for one call, which is why
            // 2 is listed once and not twice.
            if (visitor.currentWaypointIndex != before) {
                reached.push_back(before);
            }
            largestTurn =
                std::max(largestTurn, engine::AngleBetween(facing, visitor.GetTransform().Rotation()));
            const Vec3 moved = PositionOf(visitor) - from;
            if (withAgent && glm::length(moved) > 0.02f) {
                // The agent does not turn it: it faces where it went in the step before.
                ++movingSteps;
                // Facing means within about 26 degrees, the angle whose cosine is 0.9. Steps of 2
                // cm or less are left out, as their direction says little.
                facingSteps += glm::dot(glm::normalize(moved), visitor.GetTransform().Forward()) > 0.9f;
            }
        }
        EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 1, 0}));
        EXPECT_EQ(visitor.anim->CurrentStateName(), "Walk");
        if (withAgent) {
            EXPECT_GT(facingSteps, movingSteps * 9 / 10);
        } else {
            // 100 degrees a second in steps of 0.02 s.
            EXPECT_LE(largestTurn, 2.0f + 1e-3f);
        }
        GetWorld().Destroy(visitor.GetGameObject());
        StepFrames(1);
    }
}

// Walking without an agent presses the walker to the ground: stepping off a kerb it is down on the road
// within a stride, not drifting through the air as gravity alone would let it.
TEST_F(AIControllerRouteTest, AWalkerWithoutAnAgentStepsDownAKerbAtOnce) {
    Floor();
    // The box's top is at y = 0.15 + 0.15 = 0.3 and its edge at x = -5 + 5 = 0, so the visitor
    // starts on top and walks off after 3 m.
    Build(R"({"name": "Kerb", "components": [
        {"type": "BoxCollider", "center": [-5, 0.15, 0], "size": [10, 0.3, 4]}]})");
    AIController& visitor =
        Visitor("Walker", {-3, 0.3f, 0}, R"(, "waypoints": )" + Route({{8, 0, 0}}), false);
    // Both start on the wrong side of 0.3, so the first sample replaces them. Sampling stops half
    // a metre before the edge, which keeps the step down out of the range.
    float highestOnTheKerb = 0.0f;
    float lowestOnTheKerb = 1.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vec3 at = PositionOf(visitor);
            if (at.x < -0.5f) {
                highestOnTheKerb = std::max(highestOnTheKerb, at.y);
                lowestOnTheKerb = std::min(lowestOnTheKerb, at.y);
            }
            return at.x > 1.5f;
        },
        5.0));
    EXPECT_NEAR(lowestOnTheKerb, 0.3f, 0.05f) << "it walks on the kerb, not through it";
    EXPECT_LT(highestOnTheKerb, 0.35f);
    EXPECT_LT(PositionOf(visitor).y, 0.05f) << "1.2 m past the kerb's edge and still in the air";
}

// A route through the showroom comes with one outside it for closed hours: the visitor changes route at the
// nearest waypoint each time the showroom opens or closes, walking in or out.
TEST_F(AIControllerRouteTest, AClosedHoursRouteIsWalkedWhileTheShowroomIsClosed) {
    Floor();
    const std::string inside = Route({{-4, 0, 10}, {4, 0, 10}, {4, 0, 16}});
    const std::string outside = Route({{-12, 0, -6}, {0, 0, -6}, {12, 0, -6}});
    // Starts about 1.4 m from the last outside waypoint, (12, 0, -6), so joining at the nearest
    // gives index 2 where a fresh start would give 0.
    AIController& visitor =
        Visitor("Walker", {11, 0, -5},
                R"(, "isLoop": true, "waypoints": )" + inside + R"(, "closedWaypoints": )" + outside);
    AIController& plain = Visitor("Plain", {0, 0, 0}, R"(, "waypoints": )" + Route({{-6, 0, 0}, {6, 0, 0}}));
    StepFrames(1);
    ASSERT_EQ(&visitor.Route(), &visitor.closedWaypoints);
    EXPECT_EQ(visitor.currentWaypointIndex, 2) << "joined where it stands, not at the start";
    StepSeconds(20.0);
    EXPECT_LT(PositionOf(visitor).z, -5.0f) << "it stayed outside";

    const auto openAndWalk = [&](bool open) {
        OpenShowroom(open);
        const auto& route = open ? visitor.waypoints : visitor.closedWaypoints;
        EXPECT_EQ(&visitor.Route(), &route);
        // Checked before the walk, so the new route and index have to be in place when
        // OpenShowroom returns; after 20 seconds of walking the nearest waypoint need not be the
        // one joined at.
        EXPECT_EQ(visitor.currentWaypointIndex, AIController::GetClosestIndex(PositionOf(visitor), route));
        EXPECT_EQ(&plain.Route(), &plain.waypoints)
            << "without a closed-hours route, one route for all hours";
        StepSeconds(20.0);
    };
    openAndWalk(true);
    EXPECT_GT(PositionOf(visitor).z, 9.0f) << "it walked in";
    openAndWalk(false);
    EXPECT_LT(PositionOf(visitor).z, -5.0f) << "it walked out";
}

TEST_F(AIControllerRouteTest, TurningIsBoundedWhileWalkingAndAtOnceWhileRunning) {
    AIController& visitor = Walker(1);
    // Lies at yaw 90 and 4 m up, which gives the height something to tilt. The bounded turn has to
    // come first, as the running one leaves no angle over.
    engine::GameObject& right = Spot("Right", {10, 4, 0});
    const float before = Yaw(visitor);
    visitor.RotateTowards(right, visitor.walkRotationSpeed, true);
    EXPECT_NEAR(Yaw(visitor) - before, 2.0f, 1e-3f) << "100 degrees a second for a 0.02 s step";
    visitor.RotateLerp(right, visitor.runRotationSpeed, true);
    EXPECT_NEAR(Yaw(visitor), 90.0f, 1e-3f);
    EXPECT_NEAR(visitor.GetTransform().Forward().y, 0.0f, 1e-5f) << "height ignored: upright";
}

// Asks for Walk before each step; a restart would throw the time back to the starting 0.2, so
// strict growth rules it out. Think is read before the next step, while it still stands at 0.2.
TEST_F(AIControllerRouteTest, PlayingTheCurrentStateAgainNeverRestartsIt) {
    AIController& visitor = Walker(2);
    engine::Animator& animator = *visitor.anim;
    ASSERT_EQ(animator.CurrentStateName(), "Walk");
    EXPECT_NEAR(animator.NormalizedTime(), visitor.animNormalizeTime, 0.05f) << "a new state starts at 0.2";
    float last = animator.NormalizedTime();
    for (int i = 0; i < 50; ++i) {
        visitor.PlayAnimation("Walk");
        StepFrames(1);
        EXPECT_GT(animator.NormalizedTime(), last);
        last = animator.NormalizedTime();
    }
    visitor.PlayAnimation("Think");
    EXPECT_EQ(animator.CurrentStateName(), "Think");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.2f);
}

// From 55 to 84 are 30 values, so 3000 evenly spread draws give about 100 each and a missing one
// is all but impossible. The map is sorted, which puts the extremes at its two ends.
TEST_F(AIControllerRouteTest, WalkingPrioritiesSpreadOverFiftyFiveToEightyFour) {
    AIController& visitor = Walker(1);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        ++seen[visitor.GetRandomPriority()];
    }
    EXPECT_EQ(seen.begin()->first, 55);
    EXPECT_EQ(seen.rbegin()->first, 84);
    EXPECT_EQ(seen.size(), 30u);
}

TEST_F(AIControllerRouteTest, BackToPatrolRunsToTheNearestWaypointThenWalksOn) {
    Floor();
    // From (6, 0, 3) the last waypoint is about 3.6 m away and (0, 0, 8) about 7.8 m, so index 2
    // is the nearest.
    const std::string route = Route({{-8, 0, 0}, {0, 0, 8}, {8, 0, 0}});
    AIController& visitor = Visitor("Returning", {6, 0, 3}, R"(, "waypoints": )" + route);
    StepFrames(1);
    visitor.state = AIStates::Chase;
    visitor.isPlayerFound = true;
    visitor.BackToPatrol();
    EXPECT_EQ(visitor.currentWaypointIndex, 2);
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    EXPECT_FALSE(visitor.isPlayerFound);
    StepFrames(2);
    EXPECT_EQ(visitor.anim->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(visitor.agent->speed, visitor.navMeshRunningSpeed);
    ASSERT_TRUE(StepUntil([&] { return visitor.currentWaypointIndex != 2; }, 5.0));
    EXPECT_FALSE(visitor.isReturningFromChase);
    StepFrames(2);
    EXPECT_EQ(visitor.anim->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(visitor.agent->speed, visitor.navMeshWalkingSpeed);
}

TEST_F(AIControllerRouteTest, BackToPatrolWithoutARouteSaysSoInsteadOfFailing) {
    engine::LogCapture log;
    Floor();
    AIController& visitor = Visitor("NoRoute", {0, 0, 0}, "");
    StepFrames(1);
    // GetClosestIndex throws on an empty list, so an empty route has to be dealt with here without
    // that error reaching the caller.
    visitor.BackToPatrol();
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    EXPECT_TRUE(log.Contains("has no waypoints to return to"));
}

TEST_F(AIControllerRouteTest, ResetStartValuesPutsTheVisitorBackAtItsStart) {
    Floor();
    const std::string route = Route({{-8, 0, 0}, {8, 0, 0}});
    AIController& visitor = Visitor("Reset", {0, 0, 4}, R"(, "waypoints": )" + route, false);
    StepSeconds(3.0);
    ASSERT_GT(Flat(PositionOf(visitor), {0, 0, 4}), 1.0f);
    // The walk may not have reached the first waypoint yet, so the index is moved by hand;
    // otherwise a reset that forgets it could pass.
    visitor.currentWaypointIndex = 1;
    visitor.ResetStartValues();
    EXPECT_LT(Flat(PositionOf(visitor), {0, 0, 4}), 1e-4f);
    EXPECT_EQ(visitor.currentWaypointIndex, 0);
}

// With an agent the body is kinematic, so that physics does not work against the agent's moves;
// without one the body does the moving and stays dynamic. The agent's updateRotation is off
// because the visitor is turned by its own code.
TEST_F(AIControllerRouteTest, TheSetUpMakesTheBodyKinematicExactlyWithAnAgentAndStartsAtRandomWhenAsked) {
    Floor();
    const std::string route = Route({{-8, 0, 0}, {0, 0, 8}, {8, 0, 0}, {0, 0, -8}});
    AIController& walker = Visitor("Agent", {0, 0, 0}, R"(, "waypoints": )" + route);
    AIController& body = Visitor("Body", {2, 0, 0}, R"(, "waypoints": )" + route, false);
    StepFrames(1);
    EXPECT_TRUE(walker.rb->isKinematic);
    EXPECT_TRUE(walker.agent->Enabled());
    EXPECT_FALSE(walker.agent->updateRotation);
    EXPECT_GE(walker.agent->avoidancePriority, 55);
    EXPECT_LE(walker.agent->avoidancePriority, 84);
    EXPECT_FALSE(body.rb->isKinematic);

    std::map<int, int> starts;
    // All four waypoints are 8 m away, so after one step the index is still the one chosen at
    // set-up. With even draws the chance of missing a waypoint in 60 tries is about 4 * 0.75^60,
    // roughly one in eight million.
    for (int i = 0; i < 60; ++i) {
        AIController& v =
            Visitor("Random", {0, 0, 0}, R"(, "isRandomWaypointInStart": true, "waypoints": )" + route);
        StepFrames(1);
        ++starts[v.currentWaypointIndex];
        GetWorld().Destroy(v.GetGameObject());
    }
    EXPECT_EQ(starts.size(), 4u);
}

} // namespace

struct RootMotionCase {
    const char* anim;
    bool rootMotion;
};

TEST_F(AIControllerRouteTest, WithAnAgentOnlyStandingAnimationsMoveTheBody) {
    Floor();
    AIController& visitor = Visitor("Walker", {0, 0, 0}, R"(, "waypoints": )" + Route({{5, 0, 5}}));
    StepFrames(1);
    const RootMotionCase cases[] = {{"Idle", true},  {"Think", true}, {"Peek", true}, {"Attack", true},
                                    {"Walk", false}, {"Run", false},  {"Hurt", false}};
    for (const RootMotionCase& c : cases) {
        // Both checks follow without a step, so PlayAnimation has to set the flag itself, and in
        // both directions: Attack leaves it on and the Walk after it must turn it off.
        visitor.PlayAnimation(c.anim);
        EXPECT_EQ(visitor.anim->applyRootMotion, c.rootMotion) << c.anim;
        EXPECT_EQ(visitor.anim->CurrentStateName(), c.anim);
    }
}

TEST_F(AIControllerRouteTest, ARigidBodyWalkerSetsTheAnimationSpeedToItsMultiplier) {
    // Walker's speed is 0, so 1.7 has to be the multiplier by itself and not a product with the
    // walking speed.
    AIController& visitor = Walker(2, R"(, "walkSpeedMultiplier": 1.7)");
    EXPECT_FLOAT_EQ(visitor.anim->GetFloat("animSpeed"), 1.7f);
    EXPECT_FALSE(visitor.anim->applyRootMotion) << "without an agent root motion is left as it is";
}

// Listener counts are compared with the number before, because the delegate is static and may have
// other listeners. A visitor must leave it when deactivated and join exactly once when activated,
// or it would hear of a showroom change while inactive, or twice.
TEST_F(AIControllerRouteTest, DeactivationIdlesAVisitorAndReactivationPutsAPasserByBackOnPatrol) {
    AIController& visitor = Walker(2);
    const size_t listeners = DelegatesManager::isShowroomOpen.ListenerCount();
    visitor.GetGameObject().SetActive(false);
    EXPECT_EQ(visitor.state, AIStates::Idle);
    EXPECT_EQ(DelegatesManager::isShowroomOpen.ListenerCount(), listeners - 1);
    visitor.GetGameObject().SetActive(true);
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    EXPECT_EQ(DelegatesManager::isShowroomOpen.ListenerCount(), listeners);
}

// Five calls give four lines: the second Chase changes nothing and logs nothing, CanChase(false)
// logs the way back to Patrol, and 42 and -1 each log a refusal. The capture starts after Walker,
// so lines from the set-up are not counted.
TEST_F(AIControllerRouteTest, EveryStateChangeIsLoggedOnceAndAnUnknownStateIsRefused) {
    AIController& visitor = Walker(2);
    engine::LogCapture log;
    visitor.ChangeState(AIStates::Chase);
    visitor.ChangeState(AIStates::Chase);
    visitor.CanChase(false);
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    visitor.ChangeState(static_cast<AIStates>(42));
    visitor.ChangeState(static_cast<AIStates>(-1));
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("Walker: Patrol -> Chase"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Walker: Chase -> Patrol"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("no visitor state 42; it stays Patrol"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("no visitor state -1"), std::string::npos) << lines[3];
}
