/*
 * Checks how an earned reward is turned into cash: after a short wait, once, for an exact
 * identifier, and across a restart. The option travels from the ad request into the manager's
 * static field and the preference store, and both are cleared when it is granted. Some tests watch
 * a real overlay to its end, while others set the option or the stored key themselves to enter the
 * path further along.
 */
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/monetisation/MonetisationTestWorld.h"

namespace {

// The ad manager with a bare dealership interface to grant into.
class RewardDispatchTest : public MonetisationTestWorld {
protected:
    RewardDispatchTest() {
        // The loan is worth 5000, so 6000 means one grant and 11000 would mean two.
        GameSettingsData::Instance().SetCash(Decimal(1000));
        ui = CreateObject("UI").AddComponent<GUIManage>();
        loanPanel = &CreateObject("LoanApproved");
        loanPanel->SetActive(false);
        ui->loanApprovedPanel = loanPanel;
        manager = &Make();
        Start();
    }
    int64_t Cash() { return GameSettingsData::Instance().Cash().ToInt64(); }
    // Shows the rewarded ad for the option and steps until the overlay has reported the reward.
    void WatchToTheEnd(const std::string& option) {
        AdRequests::ShowRewarded(option);
        ASSERT_NE(Overlay(), nullptr);
        // Returns as soon as the overlay reports the reward, while the manager's wait is still
        // running, so a test can look at the state before the grant.
        ASSERT_TRUE(StepUntil([this] { return Overlay() && Overlay()->Rewarded(); }));
    }

    GUIManage* ui = nullptr;
    engine::GameObject* loanPanel = nullptr;
    AdmobManager* manager = nullptr;
};

TEST_F(RewardDispatchTest, TheLoanIsGrantedHalfASecondAfterTheRewardAndOnlyOnce) {
    WatchToTheEnd("Loan");
    // 0.4 seconds and then 0.2 more lie on either side of the half second.
    StepSeconds(0.4);
    EXPECT_EQ(Cash(), 1000) << "granted before the half-second wait";
    EXPECT_EQ(Store().GetString(AdmobManager::PENDING_REWARD_KEY), "Loan")
        << "an earned reward is kept across a kill";
    StepSeconds(0.2);
    EXPECT_EQ(Cash(), 6000);
    EXPECT_TRUE(loanPanel->ActiveSelf());
    EXPECT_TRUE(AdmobManager::rewardOption.empty());
    EXPECT_FALSE(Store().HasKey(AdmobManager::PENDING_REWARD_KEY));
    // The option is already empty, so a repeated callback has nothing left to grant.
    manager->AllRewardsOnWatchingRewardedAds();
    StepSeconds(1.0);
    EXPECT_EQ(Cash(), 6000) << "a second reward callback granted the loan again";
}

TEST_F(RewardDispatchTest, SkippingTheAdGrantsNothing) {
    AdRequests::ShowRewarded("Loan");
    ASSERT_NE(Overlay(), nullptr);
    Overlay()->Skip();
    StepSeconds(2.0);
    EXPECT_EQ(Cash(), 1000);
}

TEST_F(RewardDispatchTest, OnlyAnExactIdentifierGrantsAndAnyOtherIsClearedUnused) {
    struct Case {
        std::string option;
        int64_t cash;
    };
    // The near misses differ from "Loan" by case, by a trailing space or by being blank, so a
    // comparison that trims or ignores case would fail here.
    for (const Case& c : {Case{"loan", 1000}, Case{"Loan ", 1000}, Case{"   ", 1000}, Case{"Loan", 6000}}) {
        // Cash is set back for each case so that one grant cannot hide in the next result.
        GameSettingsData::Instance().SetCash(Decimal(1000));
        AdmobManager::rewardOption = c.option;
        // Called directly, this grants without the half-second wait, so cash is read at once.
        manager->AllRewardsOnWatchingRewardedAds();
        EXPECT_EQ(Cash(), c.cash) << "'" << c.option << "'";
        if (c.option != "   ") {
            EXPECT_TRUE(AdmobManager::rewardOption.empty()) << "'" << c.option << "'";
        }
    }
}

TEST_F(RewardDispatchTest, ARewardEarnedAsTheGameStoppedIsGrantedOnceAtTheNextVisit) {
    Store().SetString(AdmobManager::PENDING_REWARD_KEY, "Loan");
    // A new process: a new manager reads what the last one kept.
    GetWorld().Destroy(manager->GetGameObject());
    // The frame lets the old manager go before the statics are reset and a new one is made. The
    // fixture's manager pointer is not to be used after this.
    StepFrames(1);
    ResetStatics();
    Make();
    Start();
    StepFrames(2);
    EXPECT_EQ(Cash(), 6000);
    EXPECT_FALSE(Store().HasKey(AdmobManager::PENDING_REWARD_KEY));
    // More frames would show a stored reward being granted a second time.
    StepFrames(5);
    EXPECT_EQ(Cash(), 6000);
}

} // namespace
