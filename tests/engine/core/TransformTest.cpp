/*
 * Pins down how rotations convert between Euler degrees and quaternions, and how local values, the
 * parent chain and sibling order turn into world placement. The conversion and look tests call
 * free functions; the TransformTest ones build objects in a TestWorld and act through their
 * transforms. Expected world values are worked out by hand or recomputed from the local values up
 * the parent chain.
 */
#include "engine/core/Transform.h"

#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float EPS = 1e-4f;
// Angles read back from a rotation carry float rounding of a few thousandths of a degree.
constexpr float ANGLE_EPS = 0.01f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Same rotation, whichever sign the quaternion carries: the rotated axes agree to about 0.01 degrees.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    // A turn of 0.01 degrees is 1.75e-4 radians and moves the tip of a unit axis by about that
    // much, which fits under 2e-4.
    constexpr float AXIS_EPS = 2e-4f;
    for (const Vec3& axis : {VEC_RIGHT, VEC_UP, VEC_FORWARD}) {
        ExpectNear(actual * axis, expected * axis, AXIS_EPS);
    }
}

std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (const Transform* c : t.Children()) {
        names.push_back(c->GetGameObject().Name());
    }
    return names;
}

using TransformTest = TestWorld;

TEST(EulerConventionTest, QuarterTurnAboutYTakesForwardToRight) {
    const Quat q = FromEuler({0.0f, 90.0f, 0.0f});
    // A quaternion holds the half angle: 90 degrees about Y gives y = sin 45 = 0.7071 and w = cos
    // 45 = 0.7071.
    EXPECT_NEAR(q.x, 0.0f, EPS);
    EXPECT_NEAR(q.y, 0.7071f, EPS);
    EXPECT_NEAR(q.z, 0.0f, EPS);
    EXPECT_NEAR(q.w, 0.7071f, EPS);
    ExpectNear(q * VEC_FORWARD, VEC_RIGHT);
    ExpectNear(q * VEC_RIGHT, -VEC_FORWARD);
}

TEST(EulerConventionTest, AxesComposeYawThenPitchThenRoll) {
    // Positive pitch tips the nose down (+Z towards -Y), positive roll takes +X towards +Y.
    ExpectNear(FromEuler({90.0f, 0.0f, 0.0f}) * VEC_FORWARD, -VEC_UP);
    ExpectNear(FromEuler({0.0f, 0.0f, 90.0f}) * VEC_RIGHT, VEC_UP);
    // Three different angles, none of them zero, so that a product in another order would give
    // another rotation. The rightmost factor acts first on a vector.
    const Vec3 e{20.0f, 40.0f, 60.0f};
    ExpectSameRotation(FromEuler(e),
                       AngleAxis(e.y, VEC_UP) * AngleAxis(e.x, VEC_RIGHT) * AngleAxis(e.z, VEC_FORWARD));
}

struct EulerCase {
    Vec3 in;
    Vec3 out; // as read back, each in [0, 360)
};

TEST(EulerConventionTest, ToEulerReadsBackWhatFromEulerMade) {
    // Negative angles come back with 360 added (-30 reads as 330) and whole turns drop out (735
    // reads as 15). The comparison does not wrap, so 359.999 read back for 0 would fail.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 200, 350}, {10, 200, 350}},
        {{0, 720 + 15, 0}, {0, 15, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{89.9f, 10, 20}, {89.9f, 10, 20}},
        {{-89.9f, 10, 20}, {270.1f, 10, 20}},
        {{0, -70.5f, 0}, {0, 289.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        ExpectNear(ToEuler(FromEuler(c.in)), c.out, ANGLE_EPS);
    }
}

TEST(EulerConventionTest, GimbalLockStillReadsBackTheSameRotation) {
    // At a pitch of ±90 yaw and roll turn about the same axis, and next to it float cannot tell them apart
    // well: the split may differ, the rotation may not.
    const Vec3 cases[] = {{90, 0, 0},      {90, 30, 0},  {90, 30, 40},     {-90, 30, 40},
                          {270, -120, 75}, {90, 0, 180}, {89.99f, 10, 20}, {-89.999f, 10, 20}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << "euler (" << e.x << ", " << e.y << ", " << e.z << ")");
        // At pitch 90 only yaw minus roll counts, at -90 only yaw plus roll: {90, 30, 40} is the
        // same turn as {90, 350, 0}, and {-90, 30, 40} the same as {-90, 70, 0}. Hence the angles
        // are turned back into a rotation before comparing.
        const Vec3 read = ToEuler(FromEuler(e));
        ExpectSameRotation(FromEuler(read), FromEuler(e));
        for (int axis = 0; axis < 3; ++axis) {
            // The upper bound is exclusive, and rounding can reach it: -0.000001 + 360 in float is
            // exactly 360.
            EXPECT_GE(read[axis], 0.0f);
            EXPECT_LT(read[axis], 360.0f);
        }
    }
}

TEST(EulerConventionTest, RoundTripsOverASeededSweepOfRotations) {
    Random random(TestWorld::SEED);
    for (int i = 0; i < 2000; ++i) {
        const Quat q = glm::normalize(Quat(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                           random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
        ExpectSameRotation(FromEuler(ToEuler(q)), q);
    }
}

TEST_F(TransformTest, WorldPlacementUnderARotatedScaledParent) {
    GameObject& parent = CreateObject("Parent");
    Transform& p = parent.GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    Transform& c = CreateObject("Child", &parent).GetTransform();
    // The parent applies scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2),
    // turns to (2, 0, 0) and lands at (12, 0, 0).
    c.SetLocalPosition({0, 0, 1});

    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(c.Forward(), VEC_RIGHT);
    ExpectNear(c.LossyScale(), {2, 2, 2});

    // The way back undoes those steps in reverse: (10, 0, 4) minus the parent's position is (0, 0,
    // 4), turned back is (-4, 0, 0), halved is (-2, 0, 0).
    c.SetPosition({10, 0, 4});
    ExpectNear(c.LocalPosition(), {-2, 0, 0});
    ExpectNear(c.Position(), {10, 0, 4});

    c.SetRotation(FromEuler({0, 180, 0}));
    ExpectSameRotation(c.LocalRotation(), FromEuler({0, 90, 0}));
    ExpectNear(c.EulerAngles(), {0, 180, 0}, ANGLE_EPS);

    ExpectNear(p.InverseTransformPoint(p.TransformPoint({1, 2, 3})), {1, 2, 3});
    // The result has length one although the parent scales by 2: directions take the rotation and
    // leave out the scale.
    ExpectNear(p.TransformDirection(VEC_FORWARD), VEC_RIGHT);
}

// World values are kept between reads: every way of moving an object or a parent must show in what its
// subtree reads next, and in its change count, however deep and whatever was read before.
TEST_F(TransformTest, WorldValuesFollowEveryMoveOfAParentChain) {
    Transform& a = CreateObject("A").GetTransform();
    Transform& b = CreateObject("B", &a.GetGameObject()).GetTransform();
    Transform& c = CreateObject("C", &b.GetGameObject()).GetTransform();
    c.SetLocalPosition({0, 0, 1});
    // The moves build on each other, so their order is part of the test. Each also has to shift
    // the leaf, or the last check fails: from (0, 0, 1) it goes to (5, 0, 1), (6, 0, 0), (8, 0,
    // 0), (2, 2, 0), (-1, 2, 1) and back to (2, 2, 0).
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"root moved",
         [&] {
             a.SetLocalPosition({5, 0, 0});
         }},
        {"middle turned",
         [&] {
             b.SetLocalEulerAngles({0, 90, 0});
         }},
        {"middle scaled",
         [&] {
             b.SetLocalScale({3, 3, 3});
         }},
        {"root placed in the world",
         [&] {
             a.SetPosition({-1, 2, 0});
         }},
        {"leaf reparented", [&] { c.SetParent(&a, false); }},
        {"leaf back under the middle", [&] { c.SetParent(&b, false); }},
    };
    for (const auto& [what, move] : moves) {
        // Read everything first, so every cache is filled.
        const Vec3 before = c.Position();
        (void)c.Rotation();
        (void)c.LossyScale();
        (void)c.InverseTransformPoint({0, 0, 0});
        const uint64_t count = c.ChangeCount();
        move();
        // Recomputes the leaf's world matrix from local values alone, independent of what the
        // transforms have cached. Going from the leaf to the root, each parent's translate *
        // rotate * scale is multiplied on the left.
        Mat4 expected(1.0f);
        for (const Transform* t = &c; t; t = t->Parent()) {
            expected = glm::translate(Mat4(1.0f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                       glm::scale(Mat4(1.0f), t->LocalScale()) * expected;
        }
        SCOPED_TRACE(what);
        ExpectNear(c.Position(), Vec3(expected[3]));
        ExpectNear(c.TransformPoint({1, 0, 0}), Vec3(expected * Vec4(1, 0, 0, 1)));
        ExpectNear(c.InverseTransformPoint(Vec3(expected[3])), {0, 0, 0});
        ExpectNear(c.LossyScale(), {glm::length(Vec3(expected[0])), glm::length(Vec3(expected[1])),
                                    glm::length(Vec3(expected[2]))});
        EXPECT_GT(c.ChangeCount(), count);
        EXPECT_NE(c.Position(), before);
    }
}

TEST_F(TransformTest, SettingTheSameValuesIsNoChange) {
    Transform& p = CreateObject("Parent").GetTransform();
    Transform& c = CreateObject("Child", &p.GetGameObject()).GetTransform();
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalEulerAngles({0, 30, 0});
    (void)c.Position();
    // The count is read on the child, while the repeated values are set on the parent: a setter
    // that passed on a change without comparing first would raise it.
    const uint64_t count = c.ChangeCount();
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalEulerAngles({0, 30, 0});
    p.SetLocalScale(p.LocalScale());
    EXPECT_EQ(c.ChangeCount(), count);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementWhenAsked) {
    Transform& p = CreateObject("Parent").GetTransform();
    p.SetLocalPosition({0, 5, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    Transform& c = CreateObject("Child").GetTransform();
    c.SetLocalPosition({3, 0, 0});
    c.SetLocalEulerAngles({0, 30, 0});

    // Keeping the world placement means new local values: the offset (3, -5, 0) turned back by 90
    // degrees and halved is (0, -2.5, 1.5), the yaw becomes 30 - 90 = -60 and the scale 1 / 2 =
    // 0.5.
    ASSERT_TRUE(c.SetParent(&p, true));
    ExpectNear(c.Position(), {3, 0, 0});
    ExpectSameRotation(c.Rotation(), FromEuler({0, 30, 0}));
    ExpectNear(c.LossyScale(), {1, 1, 1});
    ExpectNear(c.LocalScale(), {0.5f, 0.5f, 0.5f});

    ASSERT_TRUE(c.SetParent(nullptr, true));
    ExpectNear(c.Position(), {3, 0, 0});
    ExpectNear(c.LocalScale(), {1, 1, 1});
}

TEST_F(TransformTest, SetParentKeepsTheLocalValuesOtherwise) {
    Transform& p = CreateObject("Parent").GetTransform();
    p.SetLocalPosition({0, 5, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    Transform& c = CreateObject("Child").GetTransform();
    c.SetLocalPosition({0, 0, 3});

    // The local values stay and the world placement follows: (0, 0, 3) turns to (3, 0, 0) and
    // rises by the parent's 5.
    ASSERT_TRUE(c.SetParent(&p, false));
    ExpectNear(c.LocalPosition(), {0, 0, 3});
    ExpectNear(c.Position(), {3, 5, 0});
}

TEST_F(TransformTest, ParentInsideItsOwnSubtreeIsRefused) {
    GameObject& a = CreateObject("A");
    GameObject& b = CreateObject("B", &a);
    GameObject& c = CreateObject("C", &b);
    // Accepting either call would close a loop in the parent chain, and a walk up through Parent()
    // until null would not end. The checks after it show that a refusal leaves the tree as it was.
    EXPECT_FALSE(a.GetTransform().SetParent(&c.GetTransform()));
    EXPECT_FALSE(a.GetTransform().SetParent(&a.GetTransform()));
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(c.Path(), "A/B/C");
    ASSERT_EQ(GetWorld().RootTransforms().size(), 1u);
    EXPECT_EQ(GetWorld().RootTransforms()[0], &a.GetTransform());
}

TEST_F(TransformTest, ReparentingMovesBetweenTheRootsAndChildLists) {
    GameObject& a = CreateObject("A");
    GameObject& b = CreateObject("B");
    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(GetWorld().RootTransforms(), std::vector<Transform*>{&a.GetTransform()});
    EXPECT_EQ(ChildNames(a.GetTransform()), std::vector<std::string>{"B"});
    EXPECT_EQ(&b.GetTransform().Root(), &a.GetTransform());

    // A transform that loses its parent goes to the end of the roots, behind A.
    b.GetTransform().SetParent(nullptr);
    EXPECT_EQ(a.GetTransform().ChildCount(), 0);
    EXPECT_EQ(GetWorld().RootTransforms(), (std::vector<Transform*>{&a.GetTransform(), &b.GetTransform()}));
}

TEST_F(TransformTest, SiblingOrderIsCreationOrderUntilMoved) {
    GameObject& p = CreateObject("P");
    for (const char* name : {"A", "B", "C", "D"}) {
        CreateObject(name, &p);
    }
    Transform& t = p.GetTransform();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"A", "B", "C", "D"}));

    t.Find("C")->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"C", "A", "B", "D"}));
    t.Find("C")->SetAsLastSibling();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"A", "B", "D", "C"}));
    // The index counts places after the object has been taken out: A leaves B, D, C and goes in at
    // 2, in front of C.
    t.Find("A")->SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"B", "D", "A", "C"}));
    EXPECT_EQ(t.Find("A")->GetSiblingIndex(), 2);
    // An index past the end is cut to the last place. GetChild, by contrast, gives null for an
    // index outside 0 to 3.
    t.Find("B")->SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"D", "A", "C", "B"}));
    EXPECT_EQ(t.GetChild(0)->GetGameObject().Name(), "D");
    EXPECT_EQ(t.GetChild(4), nullptr);
    EXPECT_EQ(t.GetChild(-1), nullptr);

    GameObject& q = CreateObject("Q");
    q.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(GetWorld().RootTransforms()[0], &q.GetTransform());
    EXPECT_EQ(p.GetTransform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindWalksARelativePathOfNames) {
    GameObject& ui = CreateObject("UI");
    GameObject& panel = CreateObject("Panel", &ui);
    GameObject& button = CreateObject("Button", &panel);
    button.SetActive(false);
    const Transform& t = ui.GetTransform();
    EXPECT_EQ(t.Find("Panel/Button"), &button.GetTransform());
    EXPECT_EQ(t.Find("Panel"), &panel.GetTransform());
    // A name is matched against the direct children of the one before, so a grandchild needs its
    // full path. Being inactive does not hide the button.
    EXPECT_EQ(t.Find("Button"), nullptr);
    EXPECT_EQ(t.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(t.Find("Panel/Button/Deeper"), nullptr);
    EXPECT_TRUE(button.GetTransform().IsChildOf(ui.GetTransform()));
    EXPECT_FALSE(ui.GetTransform().IsChildOf(button.GetTransform()));
}

struct LookCase {
    Vec3 forward;
    float yaw; // signed, in (-180, 180]
};

TEST(LookRotationTest, LooksAlongForwardWithUpKeptUp) {
    // Makes the vector (-s, 0, 1) 3 units long, with a yaw of atan2(-s, 1) = -70.53 degrees.
    // ToEuler reads that as 289.47, and DeltaAngle from 0 brings it back to the signed form.
    const float s = std::sqrt(8.0f);
    const LookCase cases[] = {
        {{0, 0, 1}, 0},    {{1, 0, 0}, 90},       {{0, 0, -3}, 180},
        {{-1, 0, 0}, -90}, {{-s, 0, 1}, -70.53f}, {{1, 1, 1}, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")");
        const Quat q = LookRotation(c.forward);
        ExpectNear(q * VEC_FORWARD, glm::normalize(c.forward));
        // A level right axis rules out roll, yet would also pass upside down; the sign of up's y
        // excludes that.
        EXPECT_NEAR(glm::dot(q * VEC_RIGHT, VEC_UP), 0.0f, EPS) << "rolled";
        EXPECT_GT((q * VEC_UP).y, 0.0f);
        EXPECT_NEAR(DeltaAngle(0.0f, ToEuler(q).y), c.yaw, ANGLE_EPS);
    }
}

TEST(LookRotationTest, DegenerateDirectionsStillGiveARotation) {
    ExpectSameRotation(LookRotation({0, 0, 0}), QuatIdentity());
    // Straight up or down is parallel to the up vector, which leaves the roll undetermined, so the
    // test asks for direction and unit length and not for a particular rotation.
    for (const Vec3& f : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
        const Quat q = LookRotation(f);
        ExpectNear(q * VEC_FORWARD, glm::normalize(f));
        EXPECT_NEAR(glm::length(q), 1.0f, EPS);
    }
}

TEST_F(TransformTest, LookAtTurnsTowardsAWorldPoint) {
    Transform& t = CreateObject("Camera").GetTransform();
    t.SetPosition({0, 0, 0});
    t.LookAt({5, 0, 5});
    ExpectNear(t.Forward(), glm::normalize(Vec3{1, 0, 1}));
    const Quat before = t.Rotation();
    // Looking at its own position gives a zero direction. LookRotation answers that with the
    // identity, so LookAt has to keep the old rotation instead.
    t.LookAt(t.Position());
    ExpectSameRotation(t.Rotation(), before);
}

} // namespace
} // namespace engine
