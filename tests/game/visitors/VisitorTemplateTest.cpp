/*
 * Places the "Visitor" and "Guard" templates on a bare floor and checks their wiring and first
 * behaviour. Each test instantiates one template by name, lets frames run, and reads the
 * AIController and the child objects it refers to. There is no GameManager here, so what is seen
 * comes from the template, the floor and what the test sets itself.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "game/animation/GameAnimationTypes.h"
#include "game/util/GameUtilTypes.h"
#include "services/rigs/RigTypes.h"
#include "tests/game/visitors/VisitorTestWorld.h"

namespace {

using engine::Vec3;

// The shipped visitor and guard templates, as the dealership scene places them.
class VisitorTemplateTest : public VisitorTestWorld {
protected:
    // The base constructor has already registered the visitor types; these join them before a test
    // body can instantiate a template.
    VisitorTemplateTest() {
        engine::RegisterRenderTypes();
        RegisterRigTypes();
        RegisterGameUtilTypes();
        RegisterGameAnimationTypes();
        Floor();
    }

    AIController& Place(const std::string& templateName, const Vec3& at) {
        engine::GameObject* object = GetWorld().System<engine::TemplateLibrary>().Instantiate(
            templateName, at, engine::QuatIdentity());
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<AIController>();
    }
};

TEST_F(VisitorTemplateTest, TheVisitorWalksItsRouteAndItsSignsHideThemselves) {
    engine::LogCapture log;
    // Only the spots matter here, not the returned list. Numbering starts at zero in each fixture,
    // so they are W0 and W1, as looked up below.
    Route({{-6, 0, 0}, {6, 0, 0}});
    AIController& visitor = Place("Visitor", {-8, 0, 0});
    // What the scene sets on each placed visitor.
    visitor.waypoints = {GetWorld().Find("W0"), GetWorld().Find("W1")};
    StepFrames(1);
    for (const std::string& line : log.Lines()) {
        // Position 0 means the line starts with the tag, so output of another kind fails.
        EXPECT_EQ(line.find("[debug]"), 0u) << line;
    }
    engine::GameObject& object = visitor.GetGameObject();
    EXPECT_EQ(object.Tag(), "AI");
    EXPECT_EQ(object.Layer(), 0);
    EXPECT_EQ(visitor.type, AIType::Normal);
    EXPECT_EQ(visitor.state, AIStates::Patrol);
    EXPECT_TRUE(visitor.agent && visitor.anim && visitor.rb);
    EXPECT_TRUE(visitor.rb->isKinematic);
    ASSERT_TRUE(visitor.detectionCollider);
    EXPECT_FALSE(visitor.detectionCollider->ActiveSelf());
    EXPECT_TRUE(visitor.detectionCollider->GetTransform().IsChildOf(object.GetTransform()));
    for (const auto* sign :
         {&visitor.happy, &visitor.happy1, &visitor.sad, &visitor.expensive, &visitor.irritated}) {
        ASSERT_TRUE(*sign);
        EXPECT_TRUE((*sign)->GetTransform().IsChildOf(object.GetTransform()));
        EXPECT_FALSE((*sign)->ActiveSelf());
    }
    // Checks at 2.9 s and 3.1 s bracket a display time of about 3 s.
    visitor.happy->SetActive(true);
    StepSeconds(2.9);
    EXPECT_TRUE(visitor.happy->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(visitor.happy->ActiveSelf());
    EXPECT_EQ(visitor.anim->CurrentStateName(), "Walk");
    // W0 is exactly 2 from the start, so this puts the visitor farther off than its first
    // waypoint.
    EXPECT_GT(Flat(PositionOf(visitor), {-8, 0, 0}), 2.0f);
}

TEST_F(VisitorTemplateTest, TheGuardWatchesFromItsPostWithADetectionAndAStrikingVolume) {
    AIController& guard = Place("Guard", {3, 0, 3});
    StepFrames(2);
    EXPECT_EQ(guard.type, AIType::Guard);
    EXPECT_EQ(guard.state, AIStates::Idle);
    ASSERT_TRUE(guard.detectionCollider);
    EXPECT_TRUE(guard.detectionCollider->ActiveSelf());
    engine::GameObject* strike = GetWorld().FindByPath("Guard/Strike");
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->Tag(), "Guard");
    // The guard does not hear the showroom.
    OpenShowroom(true);
    EXPECT_EQ(guard.type, AIType::Guard);
    // The guard is the only AIController here, so zero shows that it holds no subscription, not
    // merely that it ignored the call.
    EXPECT_EQ(DelegatesManager::isShowroomOpen.ListenerCount(), 0u);
}

} // namespace
