/*
 * Checks the spin wheel panel from the granting of a free spin to the payout and its doubling.
 * Tests put spins and the time of the last spin into the store and then open the panel at a chosen
 * clock time, because opening works out the wait. A spin takes many frames: the tap starts the
 * wheel, its speed falls, and the pointer reads the segment once it rests, so payouts are checked
 * only after that. Grants and doublings are also called directly, without an ad.
 */
#include "game/frontend/SpinWheel.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/SpinArrow.h"
#include "game/frontend/SpinTime.h"
#include "tests/game/frontend/PanelTestWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using engine::DateTime;

constexpr DateTime AT_TEN{2026, 3, 2, 10, 0, 0};
// A wheel turns for about ten frames per degree-per-frame of its start speed; this bounds the slowest.
constexpr int MAX_SETTLE_FRAMES = 400;

class SpinWheelTest : public PanelTestWorld {
protected:
    // The flag is static and outlives the panel, so a grant made in one test would hold back the
    // grant in the next. It is cleared on both sides of a test, which also covers a test that
    // fails halfway.
    SpinWheelTest() : PanelTestWorld("SpinWheelPanel") { SpinWheel::isGetSpin = false; }
    void TearDown() override {
        SpinWheel::isGetSpin = false;
        PanelTestWorld::TearDown();
    }

    SpinWheel& Wheel() { return *Panel().GetComponent<SpinWheel>(); }
    int Spins() { return Store().GetInt("Spin", 0); }
    int Coins() { return Store().GetInt("Coins", 0); }
    // Only the second of the day is kept, not the date: ten o'clock is stored as 36000.
    void StoreLastSpin(const DateTime& at) { Store().SetFloat("TimeSpin", SpinTime::SecondsOfDay(at)); }

    // Taps spin and steps until the pointer has read the wheel at rest.
    void SpinToRest() {
        // An ASSERT leaves only this helper, so the calling test carries on after a failure here.
        ASSERT_TRUE(Tap("SpinButton"));
        ASSERT_TRUE(Wheel().isSpinWheel);
        // Both flags have to clear. Leaving when the wheel stops turning could be too early, with
        // the pointer yet to read the segment and the win not yet paid.
        for (int frame = 0; frame < MAX_SETTLE_FRAMES && (Wheel().isSpinWheel || Wheel().arrow->isSpin);
             ++frame) {
            StepFrames(1);
        }
        ASSERT_FALSE(Wheel().isSpinWheel || Wheel().arrow->isSpin) << "the wheel never came to rest";
    }

    // The amount of the segment drawn straight under the pointer, read from where the wheel's layout put it.
    int AmountAtTop() {
        const engine::GameObject* top = nullptr;
        float highest = 0.0f;
        for (engine::Transform* segment : Find("Wheel").GetTransform().Children()) {
            const float y =
                segment->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y;
            // The smallest y wins, so a smaller y lies nearer the pointer in this layout. The
            // first segment is taken whatever its y is, which makes the starting value of highest
            // irrelevant.
            if (!top || y < highest) {
                top = &segment->GetGameObject();
                highest = y;
            }
        }
        // Segments are named after their amounts. stoi throws on a name without a leading number,
        // so this helper cannot be used once the segments are renamed.
        return std::stoi(top->Name());
    }
};

TEST_F(SpinWheelTest, TheFirstOpeningEverGrantsASpinFromOneOClockAndCountsDownBefore) {
    Open({2026, 3, 2, 9, 0, 0});
    EXPECT_EQ(Spins(), 1);
    EXPECT_EQ(TextAt("SpinsBox/Value"), "1");
    EXPECT_TRUE(Shown("SpinButton"));
    EXPECT_TRUE(Interactable("SpinButton"));
    EXPECT_FALSE(Shown("Waiting"));
    EXPECT_FALSE(Shown("NoSpins"));
}

TEST_F(SpinWheelTest, BeforeOneOClockTheFirstOpeningWaitsForThe0100Spin) {
    // Without a stored time the wait counts from midnight: 00:30 is 1800 s into the day, which
    // leaves 1800 of the 3600 s.
    Open({2026, 3, 2, 0, 30, 0});
    EXPECT_EQ(Spins(), 0);
    EXPECT_EQ(TextAt("Waiting/TimeLeft"), "0:30:0");
    EXPECT_TRUE(Shown("Waiting"));
    EXPECT_FALSE(Shown("SpinButton"));
    EXPECT_TRUE(Shown("NoSpins")) << "the rewarded ad is offered instead";
}

TEST_F(SpinWheelTest, TheWaitCountsDownAnHourFromTheLastSpinAndThenGrantsOne) {
    StoreLastSpin(AT_TEN);
    // Eight seconds after the spin 3592 s are left, which is 59 minutes and 52 seconds.
    Open({2026, 3, 2, 10, 0, 8});
    EXPECT_EQ(TextAt("Waiting/TimeLeft"), "0:59:52");

    Close();
    Open({2026, 3, 2, 10, 59, 58});
    EXPECT_EQ(TextAt("Waiting/TimeLeft"), "0:0:2");
    // Steps of one and a half seconds land between the ticks: after the first step one tick has
    // passed, after the second the two remaining seconds are over.
    StepSeconds(1.5);
    EXPECT_EQ(TextAt("Waiting/TimeLeft"), "0:0:1") << "the countdown ticks once a second";
    EXPECT_EQ(Spins(), 0);
    StepSeconds(1.5);
    EXPECT_EQ(Spins(), 1) << "granted at 11:00:00";
    EXPECT_TRUE(Shown("SpinButton"));
    EXPECT_FALSE(Shown("Waiting"));
    EXPECT_FALSE(Shown("NoSpins"));
    StepSeconds(5.0);
    EXPECT_EQ(Spins(), 1) << "one spin per wait";
}

TEST_F(SpinWheelTest, AcrossMidnightTheSpinIsGrantedAtOnceButOnlyOnceBetweenSpins) {
    // The stored time is 84600 s and the clock at ten past midnight only 600 s, so the clock seems
    // to lie before the last spin. That has to count as a finished wait, not as a very long one.
    StoreLastSpin({2026, 3, 2, 23, 30, 0});
    Open({2026, 3, 3, 0, 10, 0});
    EXPECT_EQ(Spins(), 1);
    EXPECT_TRUE(SpinWheel::isGetSpin);

    Close();
    // The stored time has not changed, so comparing times again would come to the same result as
    // before; isGetSpin records that this grant was already made.
    Open({2026, 3, 3, 0, 11, 0});
    EXPECT_EQ(Spins(), 1) << "reopening before the next spin grants nothing more";
}

TEST_F(SpinWheelTest, TheRuleComparesSecondsOfTheDayOnly) {
    StoreLastSpin(AT_TEN);
    Open({2026, 3, 3, 10, 30, 0});
    EXPECT_EQ(Spins(), 0);
    EXPECT_EQ(TextAt("Waiting/TimeLeft"), "0:30:0");
}

TEST_F(SpinWheelTest, ASpinPaysTheSegmentUnderThePointerAtRestOnce) {
    Store().SetInt("Spin", 1);
    Open(AT_TEN);
    // Moves the clock on after opening so that the two possible times differ: a spin timed by the
    // clock itself would store 36005 and not 36000.
    GetWorld().GetClock().Set({2026, 3, 2, 10, 0, 5});
    SpinToRest();
    const int paid = Coins();
    EXPECT_EQ(paid, AmountAtTop());
    EXPECT_EQ(Wheel().spinReward, paid);
    EXPECT_FLOAT_EQ(Store().GetFloat("TimeSpin", -1.0f), 36000.0f)
        << "the spin is timed by the last refresh, when the panel opened";
    EXPECT_EQ(Spins(), 0);
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_EQ(TextAt("WinPanel/Card/Amount"), std::to_string(paid));
    EXPECT_EQ(TextAt("CoinsBox/Value"), std::to_string(paid));
    EXPECT_TRUE(Shown("Back"));
    EXPECT_TRUE(Shown("WinPanel/Card/Double"));
    EXPECT_TRUE(Shown("NoSpins")) << "no spins left";

    StepFrames(200);
    EXPECT_EQ(Coins(), paid) << "the segment at rest is paid once";
}

TEST_F(SpinWheelTest, WhileTheWheelTurnsNothingElseCanBeDone) {
    Store().SetInt("Spin", 2);
    Open(AT_TEN);
    ASSERT_TRUE(Tap("SpinButton"));
    StepFrames(5);
    EXPECT_FALSE(Interactable("SpinButton"));
    EXPECT_FALSE(Tap("SpinButton"));
    EXPECT_FALSE(Shown("Back"));
    EXPECT_FALSE(Shown("WinPanel/Card/Double"));
    // Calls the handler past the disabled button, so the refusal has to come from the handler
    // itself. The first tap took one of the two spins, and the other must still be there.
    Wheel().SpinWheelClick();
    EXPECT_EQ(Spins(), 1) << "a second spin while turning is refused";
}

TEST_F(SpinWheelTest, EverySpinPaysWhereTheWheelStopped) {
    std::set<int> amounts;
    Open(AT_TEN);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // A fixed seed makes the turn repeatable, so a failure can be traced to the seed in its
        // message.
        GetWorld().GetRandom().Seed(seed);
        // Each round needs a spin of its own, or the button could not be tapped. The coins are
        // read afterwards, so the difference holds just the win of this round.
        Wheel().RewardSpin();
        const int before = Coins();
        SpinToRest();
        EXPECT_EQ(Coins() - before, AmountAtTop()) << "seed " << seed;
        amounts.insert(Coins() - before);
    }
    EXPECT_GE(amounts.size(), 2u) << "the seeds stop the wheel at different segments";
}

TEST_F(SpinWheelTest, ASpinIsRefusedWithoutSpins) {
    StoreLastSpin(AT_TEN);
    Open({2026, 3, 2, 10, 10, 0});
    Wheel().SpinWheelClick();
    EXPECT_EQ(Spins(), 0);
    EXPECT_FALSE(Wheel().isSpinWheel);
}

TEST_F(SpinWheelTest, DoublingPaysTheLastWinASecondTimeOnly) {
    Store().SetInt("Spin", 1);
    Open(AT_TEN);
    SpinToRest();
    const int win = Wheel().spinReward;
    ASSERT_GT(win, 0);
    // The balance started at zero, so after one doubling the card and the balance both show twice
    // the win. The second call below goes past the hidden button and still must not pay.
    Wheel().RewardCoins();
    EXPECT_EQ(Coins(), 2 * win);
    EXPECT_EQ(TextAt("WinPanel/Card/Amount"), std::to_string(2 * win));
    EXPECT_EQ(TextAt("CoinsBox/Value"), std::to_string(2 * win));
    EXPECT_FALSE(Shown("WinPanel/Card/Double"));
    Wheel().RewardCoins();
    EXPECT_EQ(Coins(), 2 * win) << "one doubling per win";
}

TEST_F(SpinWheelTest, GrantsAddExactlyOneSpinAndOfferIt) {
    StoreLastSpin(AT_TEN);
    Open({2026, 3, 2, 10, 10, 0});
    ASSERT_TRUE(Shown("NoSpins"));
    Wheel().RewardSpin();
    EXPECT_EQ(Spins(), 1);
    EXPECT_EQ(TextAt("SpinsBox/Value"), "1");
    EXPECT_TRUE(Shown("SpinButton"));
    EXPECT_FALSE(Shown("NoSpins"));
    EXPECT_FALSE(Shown("Waiting"));
    // Adds a single spin, taking the count from 1 to 2.
    Wheel().GivethreeSpin();
    EXPECT_EQ(Spins(), 2);
}

TEST_F(SpinWheelTest, ASegmentWithoutAnAmountPaysNothingAndTheWheelCanSpinAgainAfterReopening) {
    for (engine::Transform* segment : Find("Wheel").GetTransform().Children()) {
        // The payout is read from the segment's name, so a name without a number leaves nothing to
        // pay. The renaming has to be done before the wheel comes to rest.
        segment->GetGameObject().SetName("prize");
    }
    Store().SetInt("Spin", 2);
    Open(AT_TEN);
    SpinToRest();
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Shown("WinPanel"));
    // One of the two spins is left, yet the button stays locked because no win was paid out.
    // Closing and opening the panel is what releases it.
    EXPECT_FALSE(Interactable("SpinButton"));
    Close();
    Open();
    EXPECT_TRUE(Interactable("SpinButton"));
}

TEST_F(SpinWheelTest, ClosingWhileTurningResumesTheTurnOnReopening) {
    Store().SetInt("Spin", 1);
    Open(AT_TEN);
    ASSERT_TRUE(Tap("SpinButton"));
    StepFrames(10);
    // Remembers the speed in mid-turn. It has to stay the same through fifty frames with the panel
    // closed, and a single frame after reopening is enough to lower it.
    const float speed = Wheel().spinAmount;
    Close();
    StepFrames(50);
    EXPECT_FLOAT_EQ(Wheel().spinAmount, speed);
    Open();
    StepFrames(1);
    EXPECT_LT(Wheel().spinAmount, speed);
    EXPECT_TRUE(Wheel().isSpinWheel);
}

} // namespace
