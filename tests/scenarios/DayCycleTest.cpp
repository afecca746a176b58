#include "engine/core/GameObject.h"
#include "engine/ui/RichText.h"
#include "game/core/Decimal.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/util/AutoDisable.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The scene's day: the day clock (UI/DayClock, an AutoDisable whose delay is the day's length) lets night
// fall, which shows the sleep overlay; the bed ends the day and waking up starts the clock again. The
// showroom's running cost is GUIManage's deduction timer, started by the open sign's listener whenever the
// showroom opens and stopped by its listener when the showroom closes (also by going to bed).
class DayCycleTest : public GameplaySceneWorld {
protected:
    float DayLength() {
        const auto* clock = Find("UI/DayClock").GetComponent<Utilities::AutoDisable>();
        EXPECT_NE(clock, nullptr);
        return clock ? clock->delay : 0.0f;
    }
    bool Sleep() { return Play({"enter Showroom/Office/Bed/SleepArea", "press UI/Actions/SleepBtn"}); }

    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(DayCycleTest, NightFallsADayAfterTheStartAndADayAfterWakingUpHoweverEarlyThePlayerWentToBed) {
    const float day = DayLength();
    ASSERT_GE(day, 60.0f) << "a day of a minute or less leaves no time to trade";
    StepSeconds(day - 1.0);
    EXPECT_FALSE(Shown("UI/SleepOverlay"));
    StepSeconds(2.0);
    EXPECT_TRUE(Shown("UI/SleepOverlay"));
    EXPECT_FALSE(Shown("UI/SleepOverlay/SkipBtn")) << "no ad could pay for putting the night off";
    // The world darkens under the interface, which stays usable.
    EXPECT_TRUE(Shown("UI/HUD/OpenCloseBtn"));

    ASSERT_TRUE(Sleep());
    EXPECT_FALSE(Shown("UI/SleepOverlay"));
    EXPECT_TRUE(Shown("UI/Night"));
    EXPECT_FALSE(registry->PlayerInputs->Enabled()) << "nobody walks in their sleep";
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn"}));
    EXPECT_FALSE(Shown("UI/Night"));
    EXPECT_TRUE(registry->PlayerInputs->Enabled());

    // The new day is a whole day long, and so is one ended early.
    StepSeconds(day - 1.0);
    EXPECT_FALSE(Shown("UI/SleepOverlay"));
    ASSERT_TRUE(Sleep());
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn"}));
    StepSeconds(day - 1.0);
    EXPECT_FALSE(Shown("UI/SleepOverlay"));
    StepSeconds(2.0);
    EXPECT_TRUE(Shown("UI/SleepOverlay"));
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(DayCycleTest, ANightPutOffByTheAdIsFollowedBySleepWarningsUntilThePlayerGoesToBed) {
    StepSeconds(DayLength() + 1.0);
    ASSERT_TRUE(Shown("UI/SleepOverlay"));
    // The ad manager's reward for "SleepSkip".
    ui->SkipSleep();
    StepFrames(1);
    EXPECT_FALSE(Shown("UI/SleepOverlay"));
    StepSeconds(5.1);
    EXPECT_TRUE(Shown(ui->sleepWarning));

    ASSERT_TRUE(Sleep());
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn"}));
    StepSeconds(6.0);
    EXPECT_FALSE(Shown(ui->sleepWarning));
    StepSeconds(10.0);
    EXPECT_FALSE(Shown(ui->sleepWarning));
}

TEST_F(DayCycleTest, AnOpenShowroomCostsItsRunningCostEveryPeriodUntilBedtime) {
    ASSERT_GT(ui->amountToDeduct, 0);
    ASSERT_GT(ui->deductionTime, 0.0f);
    const Decimal start = settings.Cash();
    const Decimal cost(ui->amountToDeduct);
    // Closed, the showroom costs nothing.
    StepSeconds(ui->deductionTime + 1.0);
    EXPECT_EQ(settings.Cash(), start);

    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_TRUE(GameManager::IsShowroomOpen);
    StepSeconds(ui->deductionTime - 1.0);
    EXPECT_EQ(settings.Cash(), start);
    StepSeconds(2.0);
    EXPECT_EQ(settings.Cash(), start - cost);
    EXPECT_EQ(ui->cash->text, (start - cost).ToString());
    StepSeconds(ui->deductionTime);
    EXPECT_EQ(settings.Cash(), start - cost - cost);

    // Going to bed closes the showroom and stops the cost.
    ASSERT_TRUE(Sleep());
    const Decimal atBedtime = settings.Cash();
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn"}));
    StepSeconds(ui->deductionTime * 2.0);
    EXPECT_EQ(settings.Cash(), atBedtime);
}

TEST_F(DayCycleTest, AClosedShowroomCostsNothingAndOpeningAgainNeverChargesTwice) {
    const Decimal start = settings.Cash();
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    StepSeconds(2.0);
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_FALSE(GameManager::IsShowroomOpen);
    StepSeconds(ui->deductionTime * 2.0);
    EXPECT_EQ(settings.Cash(), start) << "the running cost runs only while the showroom is open";
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_TRUE(GameManager::IsShowroomOpen);
    StepSeconds(ui->deductionTime * 3.0 + 0.5);
    EXPECT_EQ(settings.Cash(), start - Decimal(ui->amountToDeduct * 3));
}

} // namespace
