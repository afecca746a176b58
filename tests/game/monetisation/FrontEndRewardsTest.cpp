/*
 * Checks that rewarded ads started from the menu pay out once when watched to the end and not at
 * all when skipped. The wheel panel is instantiated from the template library under a canvas, next
 * to the ad manager, and Start() then runs the first frame and waits for the ads to be answered.
 * Results are read from the preference store, where spins, coins and a still pending reward are
 * kept.
 */
#include "engine/data/TemplateLibrary.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/GameFrontendTypes.h"
#include "game/frontend/SpinWheel.h"
#include "tests/game/monetisation/MonetisationTestWorld.h"

namespace {

// The ad manager with the shipped wheel panel: its rewarded ads grant what the panel promises.
class FrontEndRewardsTest : public MonetisationTestWorld {
protected:
    FrontEndRewardsTest() {
        engine::RegisterRenderTypes();
        RegisterGameFrontendTypes();
        Make();
        engine::GameObject& canvas = CreateObject("MenuUI");
        canvas.AddComponent<engine::Canvas>();
        EXPECT_NE(GetWorld().System<engine::TemplateLibrary>().Instantiate("SpinWheelPanel",
                                                                           &canvas.GetTransform()),
                  nullptr);
        Start();
        wheel = GetWorld().FindComponent<SpinWheel>(true);
    }
    int Spins() { return Store().GetInt("Spin"); }
    // The asserts here leave only this helper, so a calling test goes on to its own checks even
    // when no ad came up.
    void WatchToTheEnd() {
        ASSERT_NE(Overlay(), nullptr) << "no rewarded ad was shown";
        ASSERT_TRUE(StepUntil([this] { return Overlay() && Overlay()->Rewarded(); }));
        // The grant follows the overlay's report by the manager's delay, and the extra tenth of a
        // second steps past it.
        StepSeconds(AdmobManager::REWARD_DELAY_SECONDS + 0.1);
    }

    SpinWheel* wheel = nullptr;
};

TEST_F(FrontEndRewardsTest, AnAdWatchedForASpinGivesExactlyOneSpin) {
    ASSERT_NE(wheel, nullptr);
    const int before = Spins();
    wheel->WatchAdsSpin();
    WatchToTheEnd();
    EXPECT_EQ(Spins(), before + 1);
    // Two more seconds would reveal a second grant for the same ad.
    StepSeconds(2.0);
    EXPECT_EQ(Spins(), before + 1);
}

TEST_F(FrontEndRewardsTest, AnAdSkippedBeforeItsEndGivesNoSpin) {
    const int before = Spins();
    wheel->WatchAdsSpin();
    ASSERT_NE(Overlay(), nullptr);
    Overlay()->Skip();
    StepSeconds(2.0);
    EXPECT_EQ(Spins(), before);
}

// Nothing in this test can receive coins, so the reward has to stay under the pending key instead
// of being added or dropped.
TEST_F(FrontEndRewardsTest, AMenuRewardWithoutTheMenuIsKeptForIt) {
    AdRequests::ShowRewarded("Coins");
    WatchToTheEnd();
    EXPECT_EQ(Store().GetInt("Coins"), 0) << "there is no menu to grant into";
    EXPECT_EQ(Store().GetString(AdmobManager::PENDING_REWARD_KEY), "Coins") << "the coins are not lost";
}

} // namespace
