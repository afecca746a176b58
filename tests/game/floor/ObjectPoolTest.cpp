/*
 * Checks a pool that hands out copies of templates and takes them back for reuse. The fixture
 * defines two templates in code and puts one pool on an object named GameManager. The tests then
 * take objects out and give them back, looking at the name, parent, active state and order of what
 * they get. Waiting objects sit in queues keyed by name, which one test reads directly and another
 * reads in saved form.
 */
#include "game/floor/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/TemplateLibrary.h"
#include "game/floor/GameFloorTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ObjectPoolTest : public TestWorld {
protected:
    ObjectPoolTest() {
        RegisterGameFloorTypes();
        // The template file's root may carry any name; copies take the template's.
        Templates().Define("Stand", Json::parse(R"({"name": "StandRoot", "position": [1, 0, 0]})"));
        Templates().Define("Ghost", Json::parse(R"({"name": "GhostRoot"})"));
        pool = CreateObject("GameManager").AddComponent<ObjectPool>();
        StepFrames(1);
    }
    TemplateLibrary& Templates() { return GetWorld().System<TemplateLibrary>(); }

    ObjectPool* pool = nullptr;
    const TemplateRef stand{"Stand"};
};

TEST_F(ObjectPoolTest, ANewTemplateGivesACopyNamedLikeIt) {
    GameObject* copy = pool->GetObject(stand);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Stand");
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 0, 0)) << "in the state of the template";
}

TEST_F(ObjectPoolTest, AReturnedObjectWaitsInactiveUnderThePoolAndComesBackFirstInFirstOut) {
    GameObject* first = pool->GetObject(stand);
    GameObject* second = pool->GetObject(stand);
    ASSERT_NE(first, second);
    pool->ReturnObject(first);
    pool->ReturnObject(second);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &pool->GetTransform());
    // The object returned first comes out first; a stack would give `second` here.
    EXPECT_EQ(pool->GetObject(stand), first);
    EXPECT_EQ(pool->GetObject(stand), second);
    EXPECT_FALSE(second->ActiveSelf()) << "callers activate what they get";
    // The two calls above took both waiting objects, so this one finds the "Stand" queue empty.
    EXPECT_NE(pool->GetObject(stand), first) << "an empty queue makes a new copy";
}

TEST_F(ObjectPoolTest, ObjectsOfTheSameNameShareOneQueue) {
    // This object never came from the pool. Its name alone puts it in the queue that the template
    // "Stand" draws from.
    GameObject& lookalike = CreateObject("Stand");
    pool->ReturnObject(&lookalike);
    EXPECT_EQ(pool->GetObject(stand), &lookalike);
}

TEST_F(ObjectPoolTest, ReturningTwiceQueuesOnceAndDestroyedObjectsAreSkipped) {
    GameObject* copy = pool->GetObject(stand);
    LogCapture log;
    pool->ReturnObject(copy);
    pool->ReturnObject(copy);
    EXPECT_TRUE(log.Contains("already waiting in the pool"));
    EXPECT_EQ(pool->objectPool["Stand"].size(), 1u);

    // The copy is destroyed while it is still queued, so the pool holds a dead entry when it is
    // next asked for a "Stand".
    GetWorld().Destroy(*copy);
    StepFrames(1);
    GameObject* fresh = pool->GetObject(stand);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDoomed());
    // The dead entry has been taken out, and the new copy is not queued until someone returns it.
    EXPECT_TRUE(pool->objectPool["Stand"].empty());
}

TEST_F(ObjectPoolTest, UnknownTemplateIsLoggedAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(pool->GetObject(TemplateRef{"NoSuchThing"}), nullptr);
    EXPECT_TRUE(log.Contains("no template 'NoSuchThing'"));
}

TEST_F(ObjectPoolTest, TheQueuesAreASavedFieldOfObjectReferences) {
    // Returning an object moves it under the pool, which is why the saved references read
    // "GameManager/Stand" and not "Stand".
    pool->ReturnObject(pool->GetObject(stand));
    pool->ReturnObject(pool->GetObject(TemplateRef{"Ghost"}));
    const Json saved = ObjectWriter::Fields(*pool, WriteContext{}, FIELD_SAVED);
    EXPECT_EQ(saved.dump(),
              R"({"objectPool":{"Ghost":["GameManager/Ghost"],"Stand":["GameManager/Stand"]}})");
}

} // namespace
} // namespace engine
