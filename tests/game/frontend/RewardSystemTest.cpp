/*
 * Tests the daily reward in two parts: the static AdvanceDay(), which works on the store alone,
 * and the panel, which shows the stored day and pays it out. Both share the keys "Day", "Claim"
 * and "RewardDay", so a test seeds these before it opens the panel. A claim adds the day's cash to
 * a starting balance of 60000 and opens the congratulations card, where the amount can be doubled
 * once. Days count from 0 in the store and from 1 in the tile names.
 */
#include "game/frontend/RewardSystem.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettingsData.h"
#include "tests/game/frontend/PanelTestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::DateTime;

constexpr DateTime MONDAY{2026, 3, 2, 10, 0, 0};
constexpr DateTime TUESDAY{2026, 3, 3, 9, 0, 0};
// Seven days after MONDAY with the same weekday name, which shows that names are compared and not
// dates.
constexpr DateTime NEXT_MONDAY{2026, 3, 9, 9, 0, 0};
// The cash for day 0 in the panel template; the expected sums below are built on it.
constexpr int DAY_ONE_CASH = 500;

class RewardSystemTest : public PanelTestWorld {
protected:
    RewardSystemTest() : PanelTestWorld("DailyRewardPanel") {}

    RewardSystem& Reward() { return *Panel().GetComponent<RewardSystem>(); }
    std::string Cash() { return GameSettingsData::Instance().Cash().ToString(); }
    // Tile(0) is "Day1" and Tile(6) is "Day7".
    static std::string Tile(int day) { return "Day" + std::to_string(day + 1); }
    bool Animating(const std::string& path) {
        const auto* animator = Find(path).GetComponent<engine::Animator>();
        // An object without an Animator counts as not animating.
        return animator && animator->Enabled();
    }
    std::string PictureOf(const std::string& path) {
        return Find(path).GetComponent<engine::Image>()->GetPicture().name;
    }
};

TEST_F(RewardSystemTest, TheDayMovesOnByOneOnANewWeekdayAndWraps) {
    // From day 6 the step leads to 0. "Monday" against NEXT_MONDAY does not advance although a
    // week has passed, while "Sunday" against the same date does.
    const struct {
        const char* storedDay;
        int day;
        DateTime today;
        bool advances;
        int dayAfter;
    } cases[] = {
        {"", 0, MONDAY, true, 1},
        {"Monday", 0, MONDAY, false, 0},
        {"Monday", 2, TUESDAY, true, 3},
        {"Monday", 6, TUESDAY, true, 0},
        {"Monday", 4, NEXT_MONDAY, false, 4},
        {"Sunday", 3, NEXT_MONDAY, true, 4},
    };
    for (const auto& c : cases) {
        // Every case writes all three keys, so nothing carries over. The claim starts at 1, which
        // makes the reset to 0 visible.
        Store().SetString("RewardDay", c.storedDay);
        Store().SetInt("Day", c.day);
        Store().SetInt("Claim", 1);
        EXPECT_EQ(RewardSystem::AdvanceDay(c.today), c.advances) << c.storedDay << " " << c.day;
        EXPECT_EQ(Store().GetInt("Day", -1), c.dayAfter) << c.storedDay << " " << c.day;
        EXPECT_EQ(Store().GetInt("Claim", -1), c.advances ? 0 : 1);
        EXPECT_EQ(Store().GetString("RewardDay"), c.advances ? c.today.DayOfWeekName() : c.storedDay);
    }
}

TEST_F(RewardSystemTest, TheFirstDayIsClaimedOnceAndShownClaimedWhenReopened) {
    Open(MONDAY);
    EXPECT_TRUE(Animating(Tile(0)));
    for (int day = 1; day < RewardSystem::DAYS; ++day) {
        EXPECT_FALSE(Animating(Tile(day))) << day;
    }
    EXPECT_TRUE(Interactable("Claim"));
    EXPECT_TRUE(Animating("Claim"));
    EXPECT_EQ(TextAt("CashBox/Value"), "60000");

    ASSERT_TRUE(Tap("Claim"));
    EXPECT_EQ(Cash(), std::to_string(60000 + DAY_ONE_CASH));
    EXPECT_EQ(TextAt("CashBox/Value"), Cash());
    EXPECT_TRUE(Shown("Congrats"));
    EXPECT_EQ(TextAt("Congrats/Card/Badge/Amount"), std::to_string(DAY_ONE_CASH));
    EXPECT_EQ(PictureOf("Congrats/Card/Badge"), Reward().rewards[0].name);
    EXPECT_EQ(Store().GetInt("Claim", 0), 1);
    EXPECT_EQ(Store().GetString("RewardDay"), "Monday");
    EXPECT_FALSE(Interactable("Claim"));
    EXPECT_FALSE(Animating("Claim"));

    // The tap meets a disabled button, and the direct call goes round the button, so Claim()
    // itself has to refuse a second payment.
    Tap("Claim");
    Reward().Claim();
    EXPECT_EQ(Cash(), std::to_string(60000 + DAY_ONE_CASH)) << "a day pays once";

    Close();
    // Open() without a time keeps the clock's present value, so this is still the same Monday.
    Open();
    EXPECT_EQ(TextAt(Tile(0) + "/Caption"), "CLAIMED");
    EXPECT_EQ(PictureOf(Tile(0)), Reward().highlightSprite.name);
    EXPECT_EQ(Find(Tile(0)).GetComponent<engine::Image>()->color, engine::Color::White());
    EXPECT_FALSE(Animating(Tile(0)));
    EXPECT_FALSE(Interactable("Claim"));
}

TEST_F(RewardSystemTest, TheDoublingPaysTheDayOnceMoreAfterAClaimOnly) {
    Open(MONDAY);
    // The method is called directly, so its own check is tested and not just the state of the
    // button.
    Reward().RewardDoubleCoins();
    EXPECT_EQ(Cash(), "60000") << "nothing to double before the claim";

    ASSERT_TRUE(Tap("Claim"));
    Reward().RewardDoubleCoins();
    // The claim brings 60500 and the doubling adds the same 500 again for 61000. The further call
    // below must leave it there.
    EXPECT_EQ(Cash(), std::to_string(60000 + 2 * DAY_ONE_CASH));
    EXPECT_EQ(TextAt("Congrats/Card/Badge/Amount"), std::to_string(2 * DAY_ONE_CASH));
    EXPECT_FALSE(Interactable("Congrats/Card/Double"));
    Reward().RewardDoubleCoins();
    EXPECT_EQ(Cash(), std::to_string(60000 + 2 * DAY_ONE_CASH)) << "one doubling per claim";
}

TEST_F(RewardSystemTest, EarlierDaysShowClaimedAndTodayInvitesTheClaim) {
    // Opening the panel does not move the day on, so tile 3 is today's and tiles 0 to 2 lie behind
    // it.
    Store().SetInt("Day", 3);
    Open(MONDAY);
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(TextAt(Tile(day) + "/Caption"), "CLAIMED") << day;
        EXPECT_EQ(PictureOf(Tile(day)), Reward().highlightSprite.name) << day;
    }
    EXPECT_TRUE(Animating(Tile(3)));
    EXPECT_EQ(TextAt(Tile(3) + "/Caption"), std::to_string(Reward().rewardPoints[3]));
    ASSERT_TRUE(Tap("Claim"));
    EXPECT_EQ(Cash(), std::to_string(60000 + Reward().rewardPoints[3]));
}

TEST_F(RewardSystemTest, AfterTheSeventhDayTheCycleStartsAgainUnclaimed) {
    Store().SetInt("Day", 6);
    Store().SetInt("Claim", 1);
    Store().SetString("RewardDay", "Monday");
    // The advance must come before the opening: it moves day 6 to 0 and clears the claim. With day
    // 0 as today no tile lies behind it, so none may read as claimed.
    ASSERT_TRUE(RewardSystem::AdvanceDay(TUESDAY));
    Open(TUESDAY);
    for (int day = 0; day < RewardSystem::DAYS; ++day) {
        EXPECT_NE(TextAt(Tile(day) + "/Caption"), "CLAIMED") << day;
    }
    EXPECT_TRUE(Animating(Tile(0)));
    EXPECT_TRUE(Interactable("Claim"));
}

} // namespace
