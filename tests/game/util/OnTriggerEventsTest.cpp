/*
 * Drives an OnTriggerEvents volume with tagged bodies that are teleported between two points, and
 * reads from the journal which events it raised. Volume builds the trigger from scene data and
 * Body supplies a visitor that starts outside. The tests then move the body, step frames and look
 * at both the journal and the volume's timer, which gathers contact time towards the next stay
 * event.
 */
#include "game/util/OnTriggerEvents.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

constexpr engine::Vec3 INSIDE{0, 0, 0};
constexpr engine::Vec3 OUTSIDE{20, 0, 0};

// A trigger volume at the origin and a body with a tag, moved in and out by hand; one physics step per frame.
class OnTriggerEventsTest : public UtilTestWorld {
protected:
    OnTriggerEventsTest() { SetFrameTime(engine::Time::DEFAULT_FIXED_STEP); }

    // The fields go straight after the last authored one, so the text must be empty or begin with
    // a comma.
    OnTriggerEvents& Volume(const std::string& fields) {
        engine::GameObject& object =
            Build(R"({"name": "Pad", "components": [{"type": "OnTriggerEvents",
            "m_tag": "Player", "onTriggerEnter": )" +
                  Says("enter") + R"(, "onTriggerExit": )" + Says("exit") + fields + "}]}");
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        return *object.GetComponent<OnTriggerEvents>();
    }
    // The base version steps one frame with the body still outside, so the first contact happens
    // when a test moves it in.
    engine::GameObject& Body(const std::string& tag) {
        return UtilTestWorld::Body(tag + "Body", tag, OUTSIDE, 1.0f);
    }
    static constexpr const char* STAYING = R"(, "canUseOnTriggerStay": true, "onTriggerStay": [
        {"target": "Journal", "call": "Note", "arg": "stay"}])";
};

TEST_F(OnTriggerEventsTest, TaggedBodyEntersStaysEveryThirteenthStepAndLeavesResettingProgress) {
    OnTriggerEvents& volume = Volume(STAYING);
    engine::GameObject& player = Body("Player");
    player.GetTransform().SetPosition(INSIDE);
    // The entering step already counts as contact: with the 11 that follow it makes the 12 steps
    // behind 0.48.
    StepFrames(1);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"enter"});
    // 12 steps of contact give 0.48, the 13th reaches 0.52.
    StepFrames(11);
    EXPECT_TRUE(journal->notes.empty());
    EXPECT_NEAR(volume.timer, 0.48f, 1e-5f);
    StepFrames(1);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"stay"});
    StepFrames(12);
    EXPECT_TRUE(journal->notes.empty());
    StepFrames(1);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"stay"});

    // Leaves progress on the timer, so the zero after leaving proves a reset.
    StepFrames(5);
    EXPECT_GT(volume.timer, 0.0f);
    player.GetTransform().SetPosition(OUTSIDE);
    StepFrames(1);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"exit"});
    EXPECT_EQ(volume.timer, 0.0f);
}

TEST_F(OnTriggerEventsTest, BodiesWithAnotherTagOrNoneCountForNothing) {
    OnTriggerEvents& volume = Volume(STAYING);
    for (const char* tag : {"AI", "", "player"}) {
        engine::GameObject& other = Body(tag);
        other.GetTransform().SetPosition(INSIDE);
        // Thirty steps would hold two stay events of 13 steps each if the tag were let through.
        // The last tag differs from the right one in case alone.
        StepFrames(30);
        other.GetTransform().SetPosition(OUTSIDE);
        StepFrames(1);
        EXPECT_TRUE(journal->Take().empty()) << "tag '" << tag << "'";
        EXPECT_EQ(volume.timer, 0.0f) << "tag '" << tag << "'";
    }
}

TEST_F(OnTriggerEventsTest, StayEventIsSilentUnlessSwitchedOnWithABindingAndASoundPeriod) {
    struct Case {
        const char* name;
        std::string fields;
        bool warns;
    };
    const Case cases[] = {
        {"nothing bound", R"(, "canUseOnTriggerStay": true)", false},
        {"switched off", R"(, "canUseOnTriggerStay": false, "onTriggerStay": )" + Says("stay"), false},
        {"zero period", std::string(STAYING) + R"(, "delayOnStay": 0)", true},
        {"negative period", std::string(STAYING) + R"(, "delayOnStay": -1)", true},
    };
    engine::GameObject& player = Body("Player");
    for (const Case& c : cases) {
        // Must exist before Volume, because the warning is expected by the time the object is
        // built.
        engine::LogCapture log;
        OnTriggerEvents& volume = Volume(c.fields);
        EXPECT_EQ(log.Contains("delayOnStay"), c.warns) << c.name;
        player.GetTransform().SetPosition(INSIDE);
        StepFrames(40);
        player.GetTransform().SetPosition(OUTSIDE);
        StepFrames(1);
        EXPECT_EQ(journal->Take(), (std::vector<std::string>{"enter", "exit"})) << c.name;
        EXPECT_EQ(volume.timer, 0.0f) << c.name;
        // Removed before the next case builds its own volume at the origin, or both would note the
        // same body.
        GetWorld().Destroy(volume.GetGameObject());
        StepFrames(1);
    }
}

} // namespace
