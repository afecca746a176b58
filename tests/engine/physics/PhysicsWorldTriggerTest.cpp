/*
 * Checks how a PhysicsWorld reports bodies entering, staying in and leaving triggers. A test
 * places bodies, calls UpdateContacts or Step, which updates contacts too, and reads the three
 * lists, which describe that update alone. A new contact is listed as entered and as staying in
 * the same update. Separation, a layer change or a shared group ends a contact with a leave event,
 * whereas disabling or destroying a body drops it silently.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereOverlap.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace engine {
namespace {

class PhysicsWorldTriggerTest : public ::testing::Test {
protected:
    BodyId Add(const Shape& shape, const glm::vec3& position, BodyKind kind, bool trigger,
               uint64_t owner = 0) {
        BodyDesc desc;
        desc.shape = shape;
        desc.position = position;
        desc.kind = kind;
        desc.trigger = trigger;
        desc.owner = owner;
        return world.CreateBody(desc);
    }
    // Also resets the rotation to identity, so a test that needs a turned body calls SetTransform
    // itself.
    void Place(BodyId body, const glm::vec3& position) { world.SetTransform(body, position, IDENTITY); }
    // Copies the list into a vector, so that one comparison covers its content, order and length.
    std::vector<TriggerContact> Entered() const { return {world.Entered().begin(), world.Entered().end()}; }
    std::vector<TriggerContact> Left() const { return {world.Left().begin(), world.Left().end()}; }

    static constexpr glm::quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
    PhysicsWorld world;
};

TEST_F(PhysicsWorldTriggerTest, SphereCrossingAVolumeEntersStaysEveryStepAndLeavesOnce) {
    const BodyId volume = Add(BoxShape{{1, 1, 1}}, {0, 0, 0}, BodyKind::Static, true, 11);
    const BodyId walker = Add(SphereShape{0.5f}, {-3.1f, 0, 0}, BodyKind::Kinematic, false, 22);
    int entered = 0, staying = 0, left = 0;
    // The two touch while |x| is at most 1.5. Step 5 is at -1.6, step 6 at -1.3, step 15 at 1.4
    // and step 16 at 1.7, so no step lands on the boundary, where rounding would decide.
    for (int step = 0; step <= 24; ++step) {
        Place(walker, {-3.1f + 0.3f * static_cast<float>(step), 0, 0});
        world.UpdateContacts();
        entered += static_cast<int>(world.Entered().size());
        staying += static_cast<int>(world.Staying().size());
        left += static_cast<int>(world.Left().size());
        if (step == 6) {
            // The trigger comes first, then the other body, then their owners in the same order.
            ASSERT_EQ(Entered(), (std::vector{TriggerContact{volume, walker, 11, 22}}));
        }
        if (step == 16) {
            ASSERT_EQ(Left(), (std::vector{TriggerContact{volume, walker, 11, 22}}));
        }
    }
    // Touching from x = -1.3 to x = 1.4: ten steps.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(staying, 10);
    EXPECT_EQ(left, 1);
}

TEST_F(PhysicsWorldTriggerTest, OverlappingBoundsAloneAreNoContact) {
    const BodyId volume = Add(SphereShape{1.0f}, {0, 0, 0}, BodyKind::Static, true);
    // The box's corner points at the sphere: bounds overlap, shapes do not (corner at 1.13 from the centre).
    const BodyId box = Add(BoxShape{{0.5f, 0.5f, 0.5f}}, {1.3f, 1.3f, 0}, BodyKind::Kinematic, false);
    world.UpdateContacts();
    EXPECT_TRUE(world.Staying().empty());
    // The corner is now at (0.6, 0.6), 0.85 from the centre and so inside the radius of 1.
    Place(box, {1.1f, 1.1f, 0});
    world.UpdateContacts();
    EXPECT_EQ(Entered(), (std::vector{TriggerContact{volume, box, 0, 0}}));
    Place(box, {1.3f, 1.3f, 0});
    world.UpdateContacts();
    EXPECT_EQ(Left().size(), 1u);
}

TEST_F(PhysicsWorldTriggerTest, SphereContactsAgreeWithTheExactTestAtRandomPlacements) {
    // A fixed seed gives the same placements on every run with the same library, so a failing
    // sample can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> size(0.2f, 1.5f);
    // The probe is a kinematic trigger because a pair of two static bodies would not be reported.
    const BodyId probe = Add(SphereShape{1.0f}, {0, 0, 0}, BodyKind::Kinematic, true);
    int touching = 0, apart = 0;
    for (int sample = 0; sample < 600; ++sample) {
        // All three shapes are drawn for every sample although one is used, so each sample takes
        // the same number of values from these distributions.
        const Shape shapes[] = {BoxShape{{size(random), size(random), size(random)}},
                                SphereShape{size(random)},
                                CapsuleShape{0.5f * size(random), 3.0f * size(random)}};
        const Shape& shape = shapes[sample % 3];
        // The fixed z of 1 keeps the axis from having zero length, which normalize could not
        // handle.
        const glm::vec3 axis = glm::normalize(glm::vec3{coordinate(random), coordinate(random), 1.0f});
        const glm::quat rotation = glm::angleAxis(angle(random), axis);
        const glm::vec3 position{coordinate(random), coordinate(random), coordinate(random)};
        const float radius = size(random);
        // Near the boundary either answer is fair.
        const bool inside = SphereOverlap::Touches(shape, position, rotation, {0, 0, 0}, radius - 1e-3f);
        const bool outside = !SphereOverlap::Touches(shape, position, rotation, {0, 0, 0}, radius + 1e-3f);
        if (!inside && !outside) {
            continue;
        }
        world.SetShape(probe, SphereShape{radius});
        const BodyId other = Add(shape, position, BodyKind::Static, false);
        // Add takes no rotation, so the body is turned here, before the contacts are updated.
        world.SetTransform(other, position, rotation);
        world.UpdateContacts();
        // Staying includes contacts that began in this update, so it gives the full answer for a
        // body that was just created.
        EXPECT_EQ(world.Staying().size(), inside ? 1u : 0u)
            << "sample " << sample << " shape " << shape.index() << " at " << position.x << ", " << position.y
            << ", " << position.z << " radius " << radius;
        (inside ? touching : apart)++;
        // Without this, bodies of earlier samples would remain and the count could exceed one.
        world.DestroyBody(other);
    }
    // Guards the test itself: if nearly all samples fell on one side or were skipped, agreement
    // would prove little.
    EXPECT_GT(touching, 100);
    EXPECT_GT(apart, 100);
}

TEST_F(PhysicsWorldTriggerTest, DisablingEndsContactsSilentlyAndEnablingEntersAgain) {
    const BodyId stand = Add(SphereShape{2.0f}, {0, 0, 0}, BodyKind::Static, true);
    const BodyId player = Add(CapsuleShape{0.4f, 1.8f}, {0.5f, 0, 0}, BodyKind::Kinematic, false);
    world.UpdateContacts();
    ASSERT_EQ(Entered().size(), 1u);

    world.SetEnabled(stand, false);
    world.UpdateContacts();
    // Code that pairs enter with leave cannot count on a leave event here; whoever disables the
    // body has to clean up.
    EXPECT_TRUE(world.Left().empty());
    EXPECT_TRUE(world.Staying().empty());

    world.SetEnabled(stand, true);
    world.UpdateContacts();
    EXPECT_EQ(Entered(), (std::vector{TriggerContact{stand, player, 0, 0}}));

    // Off and on again between two steps, as a stand does after a sale: the player is reported entering anew.
    world.SetEnabled(stand, false);
    // No update runs between the two calls, yet the contact still counts as new. Disabling must
    // therefore forget it at once, since comparing only the state at each update would show no
    // change.
    world.SetEnabled(stand, true);
    world.UpdateContacts();
    EXPECT_EQ(Entered().size(), 1u);
    EXPECT_TRUE(world.Left().empty());

    // The same holds for the body inside the volume.
    world.SetEnabled(player, false);
    world.UpdateContacts();
    EXPECT_TRUE(world.Left().empty());
    world.SetEnabled(player, true);
    world.UpdateContacts();
    EXPECT_EQ(Entered().size(), 1u);
}

TEST_F(PhysicsWorldTriggerTest, DestroyedBodyLeavesWithoutEventAndItsHandleGoesStale) {
    const BodyId stand = Add(SphereShape{2.0f}, {0, 0, 0}, BodyKind::Static, true);
    const BodyId visitor = Add(SphereShape{0.5f}, {0, 0, 0}, BodyKind::Kinematic, false);
    world.UpdateContacts();
    world.DestroyBody(visitor);
    world.UpdateContacts();
    EXPECT_TRUE(world.Left().empty());
    EXPECT_FALSE(world.Exists(visitor));

    // The slot is reused under a new generation; the old handle stays dead.
    const BodyId next = Add(SphereShape{0.5f}, {0, 0, 0}, BodyKind::Kinematic, false);
    // The index alone does not identify a body, because it is reused; handles have to be compared
    // as a whole.
    EXPECT_EQ(next.index, visitor.index);
    EXPECT_NE(next, visitor);
    EXPECT_FALSE(world.Exists(visitor));
    world.UpdateContacts();
    EXPECT_EQ(Entered(), (std::vector{TriggerContact{stand, next, 0, 0}}));
}

TEST_F(PhysicsWorldTriggerTest, LayerTableDecidesAndChangesTakeEffectAtTheNextStep) {
    const BodyId volume = Add(SphereShape{1.0f}, {0, 0, 0}, BodyKind::Static, true);
    const BodyId visitor = Add(SphereShape{0.5f}, {0, 0, 0}, BodyKind::Kinematic, false);
    world.SetLayer(volume, 2);
    world.SetLayer(visitor, 5);
    LayerCollisionTable table;
    // A default table lets layers collide, so this turns off one pair and leaves, for example, 2
    // with 6 as it was.
    table.SetCollides(2, 5, false);
    world.SetLayerCollisions(table);
    world.UpdateContacts();
    EXPECT_TRUE(world.Staying().empty());

    world.SetLayer(visitor, 6);
    world.UpdateContacts();
    EXPECT_EQ(Entered().size(), 1u);

    world.SetLayer(visitor, 5);
    world.UpdateContacts();
    // The bodies still overlap and both exist, so a contact ended by a layer change is reported as
    // left.
    EXPECT_EQ(Left().size(), 1u);

    // Replaces the whole table, which brings the pair 2 and 5 back without either body being
    // touched.
    world.SetLayerCollisions(LayerCollisionTable{});
    world.UpdateContacts();
    EXPECT_EQ(Entered().size(), 1u);
}

TEST_F(PhysicsWorldTriggerTest, PairsThatNeverReport) {
    // Two solids, two static bodies, and a trigger with a body of its own group.
    Add(BoxShape{{1, 1, 1}}, {0, 0, 0}, BodyKind::Kinematic, false);
    Add(BoxShape{{1, 1, 1}}, {0.5f, 0, 0}, BodyKind::Dynamic, false);
    // The three cases sit 20 apart, so none can produce a contact with another.
    const BodyId staticVolume = Add(SphereShape{1.0f}, {20, 0, 0}, BodyKind::Static, true);
    Add(BoxShape{{1, 1, 1}}, {20, 0, 0}, BodyKind::Static, false);
    BodyDesc detection;
    detection.shape = SphereShape{3.0f};
    detection.position = {40, 0, 0};
    detection.kind = BodyKind::Kinematic;
    detection.trigger = true;
    detection.group = 7;
    world.CreateBody(detection);
    // The copy keeps the position and group 7, so the capsule sits in the middle of the detection
    // sphere and only the shared group prevents a contact.
    BodyDesc own = detection;
    own.shape = CapsuleShape{0.4f, 1.8f};
    own.kind = BodyKind::Dynamic;
    own.trigger = false;
    // Keeps the step from moving the body, so the overlap is certain when contacts are checked.
    own.useGravity = false;
    world.CreateBody(own);
    world.Step(0.02f);
    EXPECT_TRUE(world.Staying().empty());

    // A static volume meets a static box once one of them moves by itself.
    world.SetKind(staticVolume, BodyKind::Kinematic);
    world.UpdateContacts();
    EXPECT_EQ(Entered().size(), 1u);
}

TEST_F(PhysicsWorldTriggerTest, JoiningTheTriggersGroupEndsTheContact) {
    const BodyId volume = Add(SphereShape{1.0f}, {0, 0, 0}, BodyKind::Kinematic, true);
    const BodyId body = Add(SphereShape{1.0f}, {0.5f, 0, 0}, BodyKind::Kinematic, false);
    world.UpdateContacts();
    ASSERT_EQ(Entered().size(), 1u);
    // No update runs between the two changes, so only the final state counts, with both bodies in
    // group 3.
    world.SetGroup(volume, 3);
    world.SetGroup(body, 3);
    world.UpdateContacts();
    EXPECT_EQ(Left(), (std::vector{TriggerContact{volume, body, 0, 0}}));
}

TEST_F(PhysicsWorldTriggerTest, TwoTriggersMakeOneContactUnderTheLowerId) {
    // Centres 1.5 apart with radii adding up to 2 overlap. One entry has to stand for both
    // triggers, and the lower id takes the trigger's place even though either could.
    const BodyId first = Add(SphereShape{1.0f}, {0, 0, 0}, BodyKind::Kinematic, true, 1);
    const BodyId second = Add(SphereShape{1.0f}, {1.5f, 0, 0}, BodyKind::Static, true, 2);
    world.UpdateContacts();
    EXPECT_EQ(Entered(), (std::vector{TriggerContact{first, second, 1, 2}}));
}

TEST_F(PhysicsWorldTriggerTest, EventsComeInTriggerThenOtherOrder) {
    std::vector<BodyId> walkers;
    // The walkers are created first and so have lower ids than the volumes, yet the expected order
    // still groups by trigger before it sorts by walker.
    for (int i = 0; i < 3; ++i) {
        walkers.push_back(Add(SphereShape{0.3f}, {0, 0, 0}, BodyKind::Kinematic, false));
    }
    const BodyId volumeA = Add(SphereShape{3.0f}, {0, 0, 0}, BodyKind::Static, true);
    // The two volumes overlap as well, but both are static, so no seventh contact appears between
    // them.
    const BodyId volumeB = Add(SphereShape{3.0f}, {0.5f, 0, 0}, BodyKind::Static, true);
    world.UpdateContacts();
    std::vector<TriggerContact> expected;
    for (BodyId trigger : {volumeA, volumeB}) {
        for (BodyId walker : walkers) {
            expected.push_back(TriggerContact{trigger, walker, 0, 0});
        }
    }
    EXPECT_EQ(Entered(), expected);
    EXPECT_EQ(std::vector(world.Staying().begin(), world.Staying().end()), expected);
}

TEST_F(PhysicsWorldTriggerTest, FallingBodyIsReportedEnteringAPickupOnTheFloor) {
    Add(BoxShape{{5, 0.5f, 5}}, {0, -0.5f, 0}, BodyKind::Static, false);
    // The pickup fills y from 0 to 1 above the floor. The ball meets it when its centre reaches
    // about 1.4, passes through because a trigger does not block, and comes to rest near 0.4,
    // still inside.
    const BodyId pickup = Add(BoxShape{{0.5f, 0.5f, 0.5f}}, {0, 0.5f, 0}, BodyKind::Static, true);
    const BodyId visitor = Add(SphereShape{0.4f}, {0, 3, 0}, BodyKind::Dynamic, false);
    int entered = 0;
    // Two seconds are enough for the 2.6 fall and for settling. Entered is added up after every
    // step, since the next one replaces it; a total of one shows that resting on the floor does
    // not make the contact flicker.
    for (int step = 0; step < 100; ++step) {
        world.Step(0.02f);
        entered += static_cast<int>(world.Entered().size());
    }
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(world.Staying().size(), 1u);
    EXPECT_EQ(world.Staying()[0].trigger, pickup);
    EXPECT_EQ(world.Staying()[0].other, visitor);
}

} // namespace
} // namespace engine
