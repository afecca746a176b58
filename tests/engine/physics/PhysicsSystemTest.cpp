/*
 * Drives the physics system through whole game objects: trigger moments between colliders, bodies
 * that follow their transforms, swept movement, and ray and overlap queries. Volumes and players
 * carry a component that writes each moment it hears into one shared log, so a test steps the
 * world and then compares the log in order. The queries and movers are checked by position
 * instead, with distances worked out from the sizes of the boxes.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double STEP = 0.02;

// Writes every trigger moment it hears as "<receiver> <moment> <other collider's object>".
class Recorder : public Component {
public:
    // All recorders of a test write to the same vector, so the log also shows the order in which
    // different objects are told.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    // Optional hook, run after the entry is written: the hook may switch off or destroy the
    // objects whose names the entry needs.
    std::function<void(Collider&)> onEntered;

protected:
    void OnTriggerEntered(Collider& other) override {
        Write("entered", other);
        if (onEntered) {
            onEntered(other);
        }
    }
    void OnTriggerStaying(Collider& other) override { Write("staying", other); }
    void OnTriggerLeft(Collider& other) override { Write("left", other); }

private:
    void Write(const char* moment, Collider& other) {
        log_.push_back(GetGameObject().Name() + " " + moment + " " + other.GetGameObject().Name());
    }
    std::vector<std::string>& log_;
};

class PhysicsSystemTest : public ::testing::Test {
protected:
    GameObject& Object(const std::string& name, const glm::vec3& position, GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // A trigger sphere that records what it hears. The object is returned so that a test can
    // change its layer or find its components.
    GameObject& Volume(const std::string& name, const glm::vec3& position, float radius) {
        GameObject& object = Object(name, position);
        auto* sphere = object.AddComponent<SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = true;
        object.AddComponent<Recorder>(log);
        return object;
    }
    GameObject& Player(const glm::vec3& position) {
        GameObject& object = Object("Player", position);
        object.SetTag("Player");
        auto* capsule = object.AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        // Half the height of 1.8 as the centre puts the feet at the object's own position.
        capsule->center = {0, 0.9f, 0};
        object.AddComponent<CharacterMover>();
        object.AddComponent<Recorder>(log);
        return object;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(STEP);
        }
    }
    // Hands over the log and empties it, so each check sees just the moments since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    PhysicsSystem& Physics() { return world.System<PhysicsSystem>(); }

    World world;
    std::vector<std::string> log;
};

TEST_F(PhysicsSystemTest, PlayerWalkingThroughAStandHearsEnteredStayingLeftAndSoDoesTheStand) {
    Volume("Stand", {0, 1, 0}, 1.5f);
    GameObject& player = Player({-4, 0, 0});
    auto* mover = player.GetComponent<CharacterMover>();
    // The capsule reaches to x = -3.6 and the sphere only to -1.5, so nothing is heard yet.
    Steps(1);
    EXPECT_TRUE(Take().empty());

    mover->Move({4, 0, 0});
    Steps(1);
    // In the step of entering, both sides hear entered and then staying as well; the trigger is
    // told before its visitor.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Stand entered Player", "Player entered Stand",
                                                "Stand staying Player", "Player staying Stand"}));
    Steps(3);
    // Three steps with one staying for each side make six entries.
    EXPECT_EQ(Take().size(), 6u);

    mover->Move({4, 0, 0});
    // The second step adds nothing: left is told once, in the first.
    Steps(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Stand left Player", "Player left Stand"}));
}

TEST_F(PhysicsSystemTest, ChildDetectionVolumeReportsToItsVisitorButNotAboutItsOwnBody) {
    GameObject& visitor = Object("Visitor", {0, 0, 0});
    // The rigidbody sits on the parent, so the child's volume belongs to the visitor's body. That
    // is why the visitor hears what the volume detects, and why the volume ignores the visitor's
    // own capsule.
    auto* body = visitor.AddComponent<Rigidbody>();
    body->isKinematic = true;
    visitor.AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    visitor.AddComponent<Recorder>(log);
    GameObject& detection = Object("Detection", {0, 1, 0}, &visitor);
    auto* volume = detection.AddComponent<SphereCollider>();
    volume->radius = 3.0f;
    volume->isTrigger = true;
    detection.AddComponent<Recorder>(log);
    Steps(1);
    EXPECT_TRUE(Take().empty()) << "a visitor's volume does not see the visitor itself";

    GameObject& thief = Object("Thief", {10, 0, 0});
    thief.AddComponent<Rigidbody>()->isKinematic = true;
    thief.AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    thief.AddComponent<Recorder>(log);
    // The log isn't emptied after this step, so the check below also shows that nothing was heard
    // while the thief stood at x = 10.
    Steps(1);
    thief.GetTransform().SetPosition({2.5f, 0, 0});
    Steps(1);
    // Three receivers for one contact: the volume's object, the object with its body, and the
    // thief. The thief is told about the volume, not about the visitor.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Detection entered Thief", "Visitor entered Thief",
                                                "Thief entered Detection", "Detection staying Thief",
                                                "Visitor staying Thief", "Thief staying Detection"}));

    // The volume moves with its visitor before contacts are taken.
    visitor.GetTransform().SetPosition({-5, 0, 0});
    // The thief is now 7.5 away from the volume's centre, far beyond its radius of 3, and only the
    // parent was moved to get there.
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Detection left Thief", "Visitor left Thief",
                                                "Thief left Detection"}));
}

TEST_F(PhysicsSystemTest, ReenabledStandReportsThePlayerStillInsideAsEnteringWithoutALeftBetween) {
    GameObject& stand = Volume("Stand", {0, 1, 0}, 2.0f);
    Player({0, 0, 0});
    Steps(1);
    Take();
    auto* sphere = stand.GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    // The player is still inside, but a contact that ends by switching off is told to neither
    // side.
    Steps(2);
    EXPECT_TRUE(Take().empty());
    sphere->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take().front(), "Stand entered Player");

    // Off and on again within one handler, as after a sale: no left, a fresh entered at the next step.
    sphere->SetEnabled(false);
    sphere->SetEnabled(true);
    Steps(1);
    // Had the contact survived the switch, the first entry would be a staying.
    EXPECT_EQ(Take().front(), "Stand entered Player");
}

TEST_F(PhysicsSystemTest, DeactivatedObjectEndsItsContactsSilentlyAndEntersAgainWhenBack) {
    Volume("Stand", {0, 1, 0}, 2.0f);
    GameObject& player = Player({0, 0, 0});
    Steps(1);
    Take();
    // The same rule from the visitor's side, with the whole object switched off instead of one
    // collider.
    player.SetActive(false);
    Steps(1);
    EXPECT_TRUE(Take().empty());
    player.SetActive(true);
    Steps(1);
    EXPECT_EQ(Take().front(), "Stand entered Player");
}

TEST_F(PhysicsSystemTest, StepFromOneVolumeIntoTheNextReadsLeftBeforeEntered) {
    Volume("StandA", {0, 1, 0}, 1.0f);
    Volume("StandB", {3, 1, 0}, 1.0f);
    GameObject& player = Player({0, 0, 0});
    Steps(1);
    Take();
    // One jump from one volume to the other: the spheres end at x = 1 and begin again at x = 2, so
    // the player is never in both.
    player.GetTransform().SetPosition({3, 0, 0});
    Steps(1);
    const std::vector<std::string> moments = Take();
    // Both sides write each moment, so the lefts fill entries 0 and 1 and the entereds begin at 2.
    // The assertion keeps those indexes within the log.
    ASSERT_GE(moments.size(), 4u);
    EXPECT_EQ(moments[0], "StandA left Player");
    EXPECT_EQ(moments[2], "StandB entered Player");
}

TEST_F(PhysicsSystemTest, HandlerSwitchingTheOtherSideOffEndsTheContactThere) {
    GameObject& stand = Volume("Stand", {0, 1, 0}, 2.0f);
    GameObject& player = Player({0, 0, 0});
    stand.GetComponent<Recorder>()->onEntered = [&](Collider& other) {
        other.GetGameObject().SetActive(false);
    };
    Steps(1);
    // One entry only: once the stand's handler has switched the player off, the player isn't told
    // that it entered, and no staying follows.
    EXPECT_EQ(Take(), std::vector<std::string>{"Stand entered Player"});
    EXPECT_FALSE(player.ActiveSelf());

    // Destroying the scene from a handler is survived as well.
    player.SetActive(true);
    stand.GetComponent<Recorder>()->onEntered = [&](Collider&) { world.ClearScene(); };
    // The second step runs on the cleared world. From here on the test looks only at its own log,
    // since the stand and the player are gone.
    Steps(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"Stand entered Player"});
}

TEST_F(PhysicsSystemTest, DynamicBodyWalksOnTheFloorIntoAWallWithItsChildren) {
    Object("Floor", {0, -0.5f, 0}).AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject& wall = Object("Wall", {3, 1.5f, 0});
    wall.AddComponent<BoxCollider>()->size = {1, 3, 20};
    GameObject& visitor = Object("Visitor", {0, 0.02f, 0});
    auto* body = visitor.AddComponent<Rigidbody>();
    auto* capsule = visitor.AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    GameObject& hand = Object("Hand", {0, 1, 0.5f}, &visitor);
    hand.AddComponent<SphereCollider>()->radius = 0.1f;

    for (int i = 0; i < 100; ++i) {
        // Set anew before each step, because a step changes the velocity where something is in the
        // way. The downward part keeps the body on the floor.
        body->velocity = {2, -1, 1};
        Steps(1);
    }
    const glm::vec3 at = visitor.GetTransform().Position();
    // The wall's face is at 3 - 0.5 = 2.5, and the capsule stops its radius of 0.3 before it.
    // Along z nothing blocks: 100 steps of 0.02 at speed 1 make 2.
    EXPECT_NEAR(at.x, 2.5f - 0.3f, 0.03f);
    EXPECT_NEAR(at.y, 0.0f, 0.03f);
    EXPECT_NEAR(at.z, 2.0f, 0.05f);
    // The part of the velocity that ran into the wall is gone, while the part along it is kept.
    EXPECT_NEAR(body->velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->velocity.z, 1.0f, 1e-3f);
    // The hand is not swept and does not hold its own body back; the ray finds it where the visitor is.
    const std::optional<RaycastHit> hit = Physics().Raycast(at + glm::vec3{0, 5, 0.5f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &hand);
}

TEST_F(PhysicsSystemTest, RigidBodyWithoutASolidColliderFallsFreely) {
    GameObject& crate = Object("Crate", {0, 10, 0});
    crate.AddComponent<Rigidbody>();
    // 50 steps make one second, in which gravity of 9.81 takes a body down about 4.9; the check
    // asks for more than 4.
    Steps(50);
    EXPECT_LT(crate.GetTransform().Position().y, 10.0f - 4.0f);
}

TEST_F(PhysicsSystemTest, QueriesSeeScaledMovedCollidersOnTheirObjectsLayers) {
    GameObject& floor = Object("Floor", {0, -0.5f, 0});
    floor.SetLayer(14);
    floor.AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject& ball = Object("Ball", {5, 1, 0});
    ball.GetTransform().SetLocalScale({2, 1, 1});
    ball.AddComponent<SphereCollider>();
    world.Step(STEP);

    // The last argument is a mask with one bit for each layer, here the floor's 14.
    const std::optional<RaycastHit> down = Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1u << 14);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, floor.GetComponent<BoxCollider>());
    EXPECT_NEAR(down->point.y, 0.0f, 1e-3f);
    // With the floor's layer masked out the ray finds nothing, as the ball is still off at x = 5.
    EXPECT_FALSE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, ~(1u << 14)));

    // Moved between physics steps: the next frame's first query sees it there.
    ball.GetTransform().SetPosition({0, 1, 0});
    // Too short for a physics step, so the query itself has to see the move.
    world.Step(0.001);
    std::array<Collider*, 4> found{};
    // The query reaches in to z = 0.95. The object is stretched along x only, so a hit along z
    // shows that the largest scale counts in all directions.
    ASSERT_EQ(Physics().OverlapSphere({0, 1, 1.05f}, 0.1f, found, ~(1u << 14)), 1u)
        << "the scale of 2 makes the radius 1";
    EXPECT_EQ(found[0], ball.GetComponent<SphereCollider>());
    // Without a mask the floor counts too: a radius of 1 around y = 1 just touches its top at 0.
    EXPECT_EQ(Physics().OverlapSphere({0, 1, 0}, 1.0f, found), 2u);
}

// Bodies are placed again only when something about them changed; each of these changes leaves the collider's
// own transform alone, and each must still reach the body.
TEST_F(PhysicsSystemTest, BodiesFollowChangesMadeAroundThemAfterTheyWereFirstPlaced) {
    GameObject& shelf = Object("Shelf", {0, 0, 0});
    GameObject& box = Object("Box", {0, 1, 0}, &shelf);
    auto* collider = box.AddComponent<BoxCollider>();
    GameObject& cart = Object("Cart", {10, 0, 0});
    auto* cartBody = cart.AddComponent<Rigidbody>();
    cartBody->isKinematic = true;
    // The second step runs with nothing changed, so the bodies have settled before the changes
    // begin.
    Steps(2);
    std::array<Collider*, 4> found{};
    ASSERT_EQ(Physics().OverlapSphere({0, 1, 0}, 0.1f, found), 1u);

    // Takes one physics step and asks whether the box, and nothing else, is at the point. The
    // small radius of 0.1 keeps neighbours out of the answer.
    const auto at = [&](const glm::vec3& point) {
        world.Step(STEP);
        return Physics().OverlapSphere(point, 0.1f, found) == 1u && found[0] == collider;
    };
    shelf.GetTransform().SetPosition({0, 0, 5});
    EXPECT_TRUE(at({0, 1, 5})) << "the parent moved";
    collider->center = {0, 2, 0};
    EXPECT_TRUE(at({0, 3, 5})) << "the centre moved";
    // With false the local position (0, 1, 0) is kept, not the place in the world. Under the cart
    // at x = 10, and with the collider's centre raised by 2, that gives (10, 3, 0).
    box.GetTransform().SetParent(&cart.GetTransform(), false);
    EXPECT_TRUE(at({10, 3, 0})) << "moved to another parent";
    cart.GetTransform().SetPosition({20, 0, 0});
    EXPECT_TRUE(at({20, 3, 0})) << "the new parent moved";
    // Dynamic now: the cart's body sweeps its own first solid collider, so the box (on a child) follows
    // and gravity takes the cart down.
    cart.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    cartBody->isKinematic = false;
    // Half a second of free fall is about 1.2, comfortably past the 0.5 asked for.
    Steps(25);
    EXPECT_LT(cart.GetTransform().Position().y, -0.5f) << "switched to dynamic";
    // The box's local height of 1 and its centre of 2 keep it 3 above the cart, well clear of the
    // cart's own collider.
    const glm::vec3 above = cart.GetTransform().Position() + glm::vec3(0, 3, 0);
    ASSERT_EQ(Physics().OverlapSphere(above, 0.1f, found), 1u) << "the box went down with it";
    EXPECT_EQ(found[0], collider);
}

TEST_F(PhysicsSystemTest, LayerTableFromSettingsKeepsLayersApart) {
    const std::array<LayerCollisionTable::LayerPair, 1> ignored{{{8, 9}}};
    Physics().SetLayerCollisions(LayerCollisionTable::FromIgnoredPairs(ignored));
    // The volume and the player overlap from the start, so only the table can keep them from
    // meeting.
    Volume("Stand", {0, 1, 0}, 2.0f).SetLayer(8);
    GameObject& player = Player({0, 0, 0});
    player.SetLayer(9);
    Steps(1);
    EXPECT_TRUE(Take().empty());
    // Only the pair (8, 9) is ignored. The new layer must reach the existing body at the next
    // step, without the collider being made again.
    player.SetLayer(10);
    Steps(1);
    EXPECT_EQ(Take().front(), "Stand entered Player");
}

TEST_F(PhysicsSystemTest, CharacterMoverSlidesAlongWallsAndKnowsTheGround) {
    Object("Floor", {0, -0.5f, 0}).AddComponent<BoxCollider>()->size = {20, 1, 20};
    Object("Wall", {2.5f, 1.5f, 0}).AddComponent<BoxCollider>()->size = {1, 3, 20};
    GameObject& player = Player({0, 0.02f, 0});
    auto* mover = player.GetComponent<CharacterMover>();
    // No step has run yet, so the move itself must already see the floor and wall just added.
    const MoveResult result = mover->Move({5, -0.1f, 1});
    const glm::vec3 at = player.GetTransform().Position();
    // The wall's face is at x = 2 and the radius is 0.4, so the move of 5 ends just short of 1.6,
    // with a gap of at most 0.03. The whole way along z is kept.
    EXPECT_LE(at.x, 2.0f - 0.4f);
    EXPECT_GT(at.x, 2.0f - 0.4f - 0.03f);
    EXPECT_NEAR(at.z, 1.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.03f);
    EXPECT_TRUE(result.grounded);
    EXPECT_TRUE(mover->IsGrounded());

    // A 0.25 stair across the way: climbed with the default step offset, a wall without one.
    Object("Stair", {0, 0.125f, 0}).AddComponent<BoxCollider>()->size = {1, 0.25f, 20};
    GameObject& other = Player({1.5f, 0.02f, 3});
    world.Step(0.001);
    // Without a step offset the stair acts as a wall for this player, which makes the same moves
    // as the first.
    other.GetComponent<CharacterMover>()->stepOffset = 0.0f;
    for (int i = 0; i < 10; ++i) {
        mover->Move({-0.2f, -0.05f, 0});
        other.GetComponent<CharacterMover>()->Move({-0.2f, -0.05f, 0});
    }
    EXPECT_NEAR(player.GetTransform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(other.GetTransform().Position().y, 0.0f, 0.03f);
    // Ten moves of 0.2 take the climber 2 to the left, to about x = -0.4, still on the stair,
    // which ends at -0.5. The other stops its radius before the near edge at 0.5.
    EXPECT_NEAR(player.GetTransform().Position().x, at.x - 2.0f, 0.03f);
    EXPECT_NEAR(other.GetTransform().Position().x, 0.5f + 0.4f, 0.03f);

    // Without a collider the mover simply goes where it is told.
    GameObject& ghost = Object("Ghost", {0, 0, 0});
    ghost.AddComponent<CharacterMover>()->Move({10, 0, 0});
    // The wall between x = 2 and 3 lies in the way and changes nothing, so the position is exact.
    EXPECT_EQ(ghost.GetTransform().Position(), glm::vec3(10, 0, 0));
}

} // namespace
} // namespace engine
