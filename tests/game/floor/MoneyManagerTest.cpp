/*
 * Checks the emergency cash that appears when the player runs out of money. Setting the cash to
 * zero or below makes the spawner switch on one of its inactive spots and show a notice; a body
 * with the player's tag entering the spot's trigger turns it into 1000 cash and switches the spot
 * off again. Tests drive this through the shared settings object and read the result from the
 * active spots, the cash text and the interface.
 */
#include "game/floor/MoneyManager.h"

#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/Money.h"
#include "game/ui/GUIManage.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

#include <set>

namespace {

// Well away from the spots, which lie on the x axis at 0, 10 and 20, so a body waiting here
// touches no trigger.
constexpr engine::Vec3 OUTSIDE{50, 0, 50};

// Three pickup spots under a spawner, and the interface's findCash notice and cash label.
class MoneyManagerTest : public UtilTestWorld {
protected:
    // Types are registered before the scenes are built, because the scene text refers to
    // components by name. A frame lasts exactly one fixed step, which lets the tests count physics
    // steps in frames.
    MoneyManagerTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        SetFrameTime(engine::Time::DEFAULT_FIXED_STEP);
        Build(
            R"({"name": "UI", "components": [{"type": "GUIManage", "findCash": "UI/findCash", "cash": "UI/cash"}],
                  "children": [{"name": "findCash", "active": false},
                               {"name": "cash", "components": [{"type": "RichText"}]}]})");
        Build(R"({"name": "Pickups", "components": [
            {"type": "MoneyManager", "moneyItems": ["Pickups/Spot0", "Pickups/Spot1", "Pickups/Spot2"]}],
          "children": [)" +
              Spot(0) + "," + Spot(1) + "," + Spot(2) + "]}");
        StepFrames(1);
        manager = GetWorld().FindByPath("Pickups")->GetComponent<MoneyManager>();
    }
    // The interface instance is a static pointer into this test's world, so it is cleared before
    // another test can follow it.
    void TearDown() override {
        UtilTestWorld::TearDown();
        GUIManage::Instance = nullptr;
    }

    // Spots lie 10 apart and their boxes are 2 wide: Spot2 covers x from 19 to 21. A body can thus
    // stand in one spot without reaching a neighbour.
    static std::string Spot(int i) {
        return R"({"name": "Spot)" + std::to_string(i) + R"(", "active": false, "position": [)" +
               std::to_string(i * 10) + R"(, 0, 0], "components": [
                   {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Money"}]})";
    }
    // Lists the spots now switched on. The spots are reused and not created anew, so the active
    // state is what marks a pickup as dropped.
    std::vector<engine::GameObject*> Out() {
        std::vector<engine::GameObject*> out;
        for (const engine::Ref<engine::GameObject>& item : manager->moneyItems) {
            if (item->ActiveSelf()) {
                out.push_back(item.Get());
            }
        }
        return out;
    }
    engine::GameObject& Body(const std::string& tag) {
        return UtilTestWorld::Body(tag + "Body", tag, OUTSIDE, 0.5f);
    }
    std::string Cash() { return GameSettingsData::Instance().Cash().ToString(); }
    bool Shown(const std::string& path) { return GetWorld().FindByPath(path)->ActiveSelf(); }

    MoneyManager* manager = nullptr;
};

TEST_F(MoneyManagerTest, CashReachingZeroTwiceDropsOnlyOnePickup) {
    GameSettingsData::Instance().SetCash(Decimal(0));
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_TRUE(Shown("UI/findCash"));
    // Going from 0 to -40 changes the cash again while it is still not positive. The spawner has
    // to notice the pickup already out, or each further expense would add another.
    GameSettingsData::Instance().SetCash(Decimal(-40));
    EXPECT_EQ(Out().size(), 1u) << "one pickup at a time";
}

TEST_F(MoneyManagerTest, ThePlayerCollectsAThousandAndTheSpotServesAgain) {
    GameSettingsData::Instance().SetCash(Decimal(0));
    ASSERT_EQ(Out().size(), 1u);
    engine::GameObject& pickup = *Out()[0];
    engine::GameObject& player = Body("Player");
    player.GetTransform().SetPosition(pickup.GetTransform().Position());
    StepFrames(1);
    EXPECT_EQ(Cash(), "1000");
    EXPECT_EQ(GetWorld().FindByPath("UI/cash")->GetComponent<engine::RichText>()->text, "1000");
    EXPECT_FALSE(pickup.ActiveSelf());
    // The player keeps standing on the spot for five more frames; the sum must not grow while the
    // body stays inside.
    StepFrames(5);
    EXPECT_EQ(Cash(), "1000") << "collected once";

    // The player leaves before the cash is emptied again, since the new pickup may land on the
    // same spot and would be collected at once.
    player.GetTransform().SetPosition(OUTSIDE);
    StepFrames(1);
    GameSettingsData::Instance().SetCash(Decimal(0));
    EXPECT_EQ(Out().size(), 1u) << "the same spots serve the next time";
}

TEST_F(MoneyManagerTest, AVisitorWalkingThroughDoesNotCollect) {
    GameSettingsData::Instance().SetCash(Decimal(0));
    ASSERT_EQ(Out().size(), 1u);
    engine::GameObject& pickup = *Out()[0];
    // The body differs from the collecting one in its tag, and three frames give the trigger ample
    // time to react wrongly.
    engine::GameObject& visitor = Body("AI");
    visitor.GetTransform().SetPosition(pickup.GetTransform().Position());
    StepFrames(3);
    EXPECT_EQ(Cash(), "0");
    EXPECT_TRUE(pickup.ActiveSelf());
}

TEST_F(MoneyManagerTest, TheSpotIsPickedUniformlyAndNothingDropsWhileCashRemains) {
    GameSettingsData::Instance().SetCash(Decimal(10));
    // Calls the spawner directly, so its own check of the remaining cash is tested and not just
    // the event that normally leads to it.
    manager->SetMoney();
    EXPECT_TRUE(Out().empty());

    std::vector<int> counts(3, 0);
    constexpr int TRIALS = 900;
    for (int trial = 0; trial < TRIALS; ++trial) {
        GameSettingsData::Instance().SetCash(Decimal(0));
        ASSERT_EQ(Out().size(), 1u);
        engine::GameObject* out = Out()[0];
        // The spot's number is the last character of its name: Spot2 gives '2' - '0' = 2. This
        // holds for single-digit numbers.
        ++counts[static_cast<size_t>(out->Name().back() - '0')];
        // Switching the spot off by hand frees the spawner for the next round. The cash stays at
        // 0, so setting 0 again must still trigger a drop.
        out->SetActive(false);
    }
    for (const int count : counts) {
        // With 900 trials and a chance of one third, the mean is 300 and the standard deviation is
        // the root of 900 * 1/3 * 2/3 = 200, about 14.1. The margin of 60 is thus roughly 4.2
        // deviations.
        EXPECT_NEAR(count, TRIALS / 3, 60) << "seeded; a third each within about 4 standard deviations";
    }
}

TEST_F(MoneyManagerTest, ASwitchedOffSpawnerHearsNothing) {
    manager->GetGameObject().SetActive(false);
    GameSettingsData::Instance().SetCash(Decimal(0));
    EXPECT_TRUE(Out().empty());
    EXPECT_FALSE(Shown("UI/findCash"));
}

} // namespace
