/*
 * Checks a component that turns showroom events into label updates and designer-made action lists.
 * Its flags choose which DelegatesManager events it subscribes to, and it holds those
 * subscriptions only while its object is active. Each test configures a handler before it wakes,
 * raises events through the static manager, then looks at the sign's text or at counters bumped by
 * the actions. The event lists and the stored showroom name are static or singleton state rather
 * than part of a handler, so the listener counts and the first sign text depend on a clean start.
 */
#include "game/core/DelegatesEventHandler.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RichText.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/GameSettingsData.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Stands in for whatever a designer's action list would switch, and counts the calls.
class CallCounter : public engine::Component {
public:
    // Only Bump changes this, and only upward, so a count shows exactly how many actions have run.
    int calls = 0;
    void Bump() { ++calls; }
};

class DelegatesEventHandlerTest : public engine::TestWorld {
protected:
    // The operation name given here must match the one used by Bumps and by the scene data, since
    // actions refer to the call by text.
    DelegatesEventHandlerTest() {
        RegisterGameCoreTypes();
        engine::Reflection::Instance()
            .Register<CallCounter>("TestCallCounter")
            .Operation("Bump", &CallCounter::Bump);
    }

    // The component belongs to the new object, so the reference is good only as long as that
    // object lives.
    CallCounter& Counter(const std::string& name) { return *CreateObject(name).AddComponent<CallCounter>(); }
    static engine::ActionList Bumps(CallCounter& counter) {
        engine::GameObject& target = counter.GetGameObject();
        // Gives the target both as a path and as a direct pointer. The scene data test supplies
        // only a name and relies on it being resolved.
        return engine::ActionList({engine::Action{target.Path(), "Bump", {}, &target}});
    }

    // Fields are set before the object wakes, as a scene file would set them.
    DelegatesEventHandler& AddHandler(const std::function<void(DelegatesEventHandler&)>& configure) {
        // Holds back waking until the batch ends on return, after configure has set the flags that
        // decide the subscriptions. The caller therefore receives a handler that is already awake.
        engine::World::Batch batch(GetWorld());
        // The counter gives each handler its own name, so a test can add several.
        engine::GameObject& object = CreateObject("Handler" + std::to_string(++handlers_));
        // The sign's label, as on the showroom's sign.
        object.AddComponent<engine::RichText>();
        auto* handler = object.AddComponent<DelegatesEventHandler>();
        configure(*handler);
        return *handler;
    }

private:
    int handlers_ = 0;
};

TEST_F(DelegatesEventHandlerTest, SignShowsTheStoredNameWhenItWakesAndOnEveryChange) {
    GameSettingsData::Instance().SetShowroomName("Velvet Wheels");
    auto& sign = AddHandler([](DelegatesEventHandler& h) { h.canSetShowroomName = true; });
    EXPECT_EQ(sign.text->text, "Velvet Wheels");
    // The name is stored before the event is raised because the event carries no text; the sign
    // reads the settings when it hears it.
    GameSettingsData::Instance().SetShowroomName("Chrome Corner");
    DelegatesManager::ShowroomNameChanged();
    EXPECT_EQ(sign.text->text, "Chrome Corner");
}

TEST_F(DelegatesEventHandlerTest, SignWakingLateAlsoRefreshesTheSignsBeforeIt) {
    auto& early = AddHandler([](DelegatesEventHandler& h) { h.canSetShowroomName = true; });
    // No name has been stored at this point, so the sign shows its default label.
    EXPECT_EQ(early.text->text, "For Sale");
    GameSettingsData::Instance().SetShowroomName("Night Riders");
    // The test raises no event itself, so the early sign can only change if the waking sign
    // announces the name to all listeners.
    auto& late = AddHandler([](DelegatesEventHandler& h) { h.canSetShowroomName = true; });
    EXPECT_EQ(late.text->text, "Night Riders");
    EXPECT_EQ(early.text->text, "Night Riders");
}

TEST_F(DelegatesEventHandlerTest, SubscribesExactlyOnceAcrossDeactivateAndActivate) {
    CallCounter& purchased = Counter("Purchased");
    auto& handler = AddHandler([&](DelegatesEventHandler& h) {
        // Turns on every event flag, so that each subscription goes through the same cycles.
        h.canSetShowroomName = h.isShowroomPurchased = h.isShowroomOpen = h.isShowroomSideUpgrade =
            h.isShowroomUpperUprade = h.tryPlaceCarBase = true;
        h.onShowroomPurchased = Bumps(purchased);
    });
    // Repeats the cycle so that leaks add up: a subscription left behind each time would end at
    // four listeners, and one purchase would bump the counter four times.
    for (int round = 0; round < 3; ++round) {
        handler.GetGameObject().SetActive(false);
        handler.GetGameObject().SetActive(true);
    }
    EXPECT_EQ(DelegatesManager::onChangedShowroomName.ListenerCount(), 1u);
    EXPECT_EQ(DelegatesManager::onPurchasedShowroom.ListenerCount(), 1u);
    EXPECT_EQ(DelegatesManager::isShowroomOpen.ListenerCount(), 1u);
    EXPECT_EQ(DelegatesManager::onShowroomSideUpgrade.ListenerCount(), 1u);
    EXPECT_EQ(DelegatesManager::onShowroomUpperUpgrade.ListenerCount(), 1u);
    EXPECT_EQ(DelegatesManager::onTryPlacingCarBase.ListenerCount(), 1u);
    DelegatesManager::ShowroomPurchased(true);
    EXPECT_EQ(purchased.calls, 1);
}

TEST_F(DelegatesEventHandlerTest, InactiveOrDestroyedHandlersHearNothing) {
    CallCounter& purchased = Counter("Purchased");
    auto& handler = AddHandler([&](DelegatesEventHandler& h) {
        h.isShowroomPurchased = true;
        h.onShowroomPurchased = Bumps(purchased);
    });
    handler.GetGameObject().SetActive(false);
    DelegatesManager::ShowroomPurchased(true);
    EXPECT_EQ(purchased.calls, 0);
    // Made active again so that destruction has a live subscription to remove. Destroyed while
    // inactive, the handler would have none left, and the final count would prove nothing.
    handler.GetGameObject().SetActive(true);
    GetWorld().Destroy(handler.GetGameObject());
    // Lets a frame pass so that the destruction has been carried out before the event is raised.
    StepFrames(1);
    DelegatesManager::ShowroomPurchased(true);
    EXPECT_EQ(purchased.calls, 0);
    EXPECT_EQ(DelegatesManager::onPurchasedShowroom.ListenerCount(), 0u);
}

TEST_F(DelegatesEventHandlerTest, ListensOnlyToTheChosenEvents) {
    CallCounter& side = Counter("Side");
    AddHandler([&](DelegatesEventHandler& h) {
        h.isShowroomPurchased = true;
        // The action list is filled but its flag is left off, which shows that the flag alone
        // decides.
        h.onSideUpgrade = Bumps(side);
    });
    DelegatesManager::ShowroomSideUpgrade(true);
    EXPECT_EQ(side.calls, 0);
    // The handler must not be subscribed at all, rather than hear the event and ignore it.
    EXPECT_EQ(DelegatesManager::onShowroomSideUpgrade.ListenerCount(), 0u);
}

TEST_F(DelegatesEventHandlerTest, UpgradesAndPurchaseRunTheirActionsOnlyWhenTrue) {
    CallCounter& purchased = Counter("Purchased");
    CallCounter& side = Counter("Side");
    CallCounter& upper = Counter("Upper");
    AddHandler([&](DelegatesEventHandler& h) {
        // Each event gets its own counter, so a list wired to the wrong event would be noticed.
        h.isShowroomPurchased = h.isShowroomSideUpgrade = h.isShowroomUpperUprade = true;
        h.onShowroomPurchased = Bumps(purchased);
        h.onSideUpgrade = Bumps(side);
        h.onUpperUpgrade = Bumps(upper);
    });
    DelegatesManager::ShowroomPurchased(false);
    DelegatesManager::ShowroomSideUpgrade(false);
    DelegatesManager::ShowroomUpperUpgrade(false);
    // Counts cannot go below zero, so a zero sum means none of the three ran.
    EXPECT_EQ(purchased.calls + side.calls + upper.calls, 0);
    DelegatesManager::ShowroomPurchased(true);
    DelegatesManager::ShowroomSideUpgrade(true);
    DelegatesManager::ShowroomUpperUpgrade(true);
    EXPECT_EQ(purchased.calls, 1);
    EXPECT_EQ(side.calls, 1);
    EXPECT_EQ(upper.calls, 1);
}

TEST_F(DelegatesEventHandlerTest, PlacementAttemptRunsTheValidOrInvalidActions) {
    CallCounter& valid = Counter("Valid");
    CallCounter& invalid = Counter("Invalid");
    AddHandler([&](DelegatesEventHandler& h) {
        h.tryPlaceCarBase = true;
        h.validCarBasePlacement = Bumps(valid);
        h.invalidCarBasePlacement = Bumps(invalid);
    });
    // Two failures against one success: unequal numbers reveal swapped lists, which one of each
    // would hide.
    DelegatesManager::TryPlacingCarBase(false);
    DelegatesManager::TryPlacingCarBase(false);
    DelegatesManager::TryPlacingCarBase(true);
    EXPECT_EQ(valid.calls, 1);
    EXPECT_EQ(invalid.calls, 2);
}

TEST_F(DelegatesEventHandlerTest, OpenAndCloseActionsRunWithoutARegistry) {
    CallCounter& closed = Counter("Closed");
    AddHandler([&](DelegatesEventHandler& h) {
        h.isShowroomOpen = true;
        // Only the closing list is filled, and the event is raised with false to reach it.
        h.onShowroomClose = Bumps(closed);
    });
    DelegatesManager::ShowroomOpen(false);
    EXPECT_EQ(closed.calls, 1);
}

TEST_F(DelegatesEventHandlerTest, LoadsFromSceneDataWithItsActionLists) {
    Counter("Sign");
    // The action list is an array holding one object, which names its target and the call to make.
    engine::Json fields = {{"isShowroomPurchased", true},
                           {"onShowroomPurchased", {{{"target", "Sign"}, {"call", "Bump"}}}}};
    const engine::TypeInfo* type = engine::Reflection::Instance().FindType("DelegatesEventHandler");
    // Must stop here if the type is unknown, as the pointer is used below.
    ASSERT_NE(type, nullptr);
    auto& handler = AddHandler([&](DelegatesEventHandler& h) {
        const engine::ReadContext ctx(GetWorld(), "test");
        for (const auto& [name, value] : fields.items()) {
            std::string error;
            // Reads through the registered field, as loading would, and through the base component
            // type the reader is given. It runs inside configure, so the flag is set before the
            // handler wakes and subscribes. A failed ASSERT leaves only the lambda, not the test.
            ASSERT_TRUE(type->FindField(name)->read(static_cast<engine::Component*>(&h), value, ctx, error))
                << error;
        }
    });
    DelegatesManager::ShowroomPurchased(true);
    // Finds the counter by the name used in the data, proving that the path alone led to it.
    EXPECT_EQ(GetWorld().Find("Sign")->GetComponent<CallCounter>()->calls, 1);
    EXPECT_TRUE(handler.isShowroomPurchased);
}

} // namespace
