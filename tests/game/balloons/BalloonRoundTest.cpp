/*
 * Plays rounds of each mode by popping labels and reading back the outcome, score and lives. Tests
 * mostly ask the round which label it wants and pop that, or pick another on purpose. The two
 * ordered modes share one parameterised set of tests, while the timed and free modes have their
 * own, since they end differently. Seeds are fixed, but the checks are written to hold for
 * whichever label is drawn.
 */
#include "game/balloons/BalloonRound.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

namespace {

// The scores, speeds and coin counts expected below follow from these numbers. The last number
// label in the ordered tests must match numbersTo.
BalloonSettings Tuning() {
    BalloonSettings settings;
    settings.lives = 3;
    settings.numbersTo = 20;
    settings.challengeSeconds = 60.0;
    settings.challengePoints = 10;
    settings.challengePenalty = 5;
    settings.challengeSpeedPerPoint = 0.01;
    settings.challengeTopSpeed = 2.0;
    settings.coinsPerPoint = 2;
    settings.coinsCapPerRound = 30;
    return settings;
}

TEST(BalloonModeTest, KeysNameTheFourModesAndNothingElse) {
    struct Case {
        const char* key;
        std::optional<BalloonMode> mode;
    };
    // Keys are matched exactly: "Challeng" is the accepted spelling, and the full word, another
    // case or a trailing space is refused. Correcting the spelling would break this key.
    for (const Case& c :
         {Case{"123", BalloonMode::Numbers}, Case{"ABC", BalloonMode::Letters},
          Case{"Challeng", BalloonMode::Challenge}, Case{"Free", BalloonMode::Free}, Case{"", std::nullopt},
          Case{"Challenge", std::nullopt}, Case{"abc", std::nullopt}, Case{"123 ", std::nullopt}}) {
        EXPECT_EQ(BalloonModeFromKey(c.key), c.mode) << "'" << c.key << "'";
        if (c.mode) {
            // Turning the mode back into a key and reading it again must give the same mode, so
            // the two functions have to change together.
            EXPECT_EQ(BalloonModeFromKey(BalloonModeKey(*c.mode)), c.mode);
        }
    }
}

// What the ordered tests need to know of a mode: its first two labels, its last one and how many
// there are.
struct OrderCase {
    BalloonMode mode;
    std::string first;
    std::string second;
    std::string last;
    int count;
};

class OrderedRoundTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedRoundTest, InOrderPopsScoreAndTheRoundEndsAfterTheLast) {
    const OrderCase& c = GetParam();
    engine::Random random(7);
    BalloonRound round(c.mode, Tuning(), random);
    EXPECT_EQ(round.Wanted(), c.first);
    // A wrong pop costs a life but neither scores nor moves the sequence on, so the first label is
    // still accepted next.
    EXPECT_EQ(round.Pop(c.second), BalloonRound::Outcome::Wrong) << "out of order";
    EXPECT_EQ(round.Lives(), 2);
    EXPECT_EQ(round.Score(), 0);
    EXPECT_EQ(round.Pop(c.first), BalloonRound::Outcome::Correct);
    EXPECT_EQ(round.Wanted(), c.second);
    // One label is already popped and the last is left for below, so this runs count - 2 times: 18
    // for the numbers, 24 for the letters.
    for (int i = 1; i < c.count - 1; ++i) {
        ASSERT_EQ(round.Pop(round.Wanted()), BalloonRound::Outcome::Correct);
        ASSERT_FALSE(round.Over());
    }
    EXPECT_EQ(round.Wanted(), c.last);
    EXPECT_EQ(round.Pop(c.last), BalloonRound::Outcome::Correct);
    EXPECT_TRUE(round.Over());
    // One point for each label; the early mistake has taken nothing off.
    EXPECT_EQ(round.Score(), c.count);
    EXPECT_EQ(round.Pop(c.first), BalloonRound::Outcome::Ignored) << "nothing counts after the end";
    EXPECT_EQ(round.Lives(), 2);
}

TEST_P(OrderedRoundTest, ThreeWrongPopsEndTheRoundWithTheScoreSoFar) {
    const OrderCase& c = GetParam();
    engine::Random random(7);
    BalloonRound round(c.mode, Tuning(), random);
    ASSERT_EQ(round.Pop(c.first), BalloonRound::Outcome::Correct);
    // Lives go from 3 to 2 here, then to 1 and 0 with the two pops of the last label. The round is
    // still running at 1.
    ASSERT_EQ(round.Pop(c.first), BalloonRound::Outcome::Wrong) << "a label already popped is wrong too";
    ASSERT_EQ(round.Pop(c.last), BalloonRound::Outcome::Wrong);
    EXPECT_FALSE(round.Over());
    ASSERT_EQ(round.Pop(c.last), BalloonRound::Outcome::Wrong);
    EXPECT_TRUE(round.Over());
    EXPECT_EQ(round.Lives(), 0);
    EXPECT_EQ(round.Score(), 1);
    EXPECT_TRUE(round.TakeFinish());
    EXPECT_FALSE(round.TakeFinish()) << "a round finishes once";
}

TEST_P(OrderedRoundTest, NewBalloonsBringTheWantedLabelWhenNoneShowsIt) {
    const OrderCase& c = GetParam();
    engine::Random random(11);
    BalloonRound round(c.mode, Tuning(), random);
    EXPECT_EQ(round.NextLabel({}), c.first);
    // Other labels on screen do not help: as long as the wanted one is missing, it must come next,
    // or the player would have nothing right to pop.
    EXPECT_EQ(round.NextLabel({c.last, c.second}), c.first);
    // With the wanted one on screen, the others come from just ahead, never from behind.
    ASSERT_EQ(round.Pop(c.first), BalloonRound::Outcome::Correct);
    // Repeated many times because the label may be drawn at random, and a single draw could miss a
    // wrong one by luck.
    for (int i = 0; i < 200; ++i) {
        const std::string label = round.NextLabel({c.second});
        EXPECT_NE(label, c.first);
    }
}

// Each entry runs all three ordered tests. The counts are the full sequences, 1 to 20 and A to Z.
INSTANTIATE_TEST_SUITE_P(Modes, OrderedRoundTest,
                         ::testing::Values(OrderCase{BalloonMode::Numbers, "1", "2", "20", 20},
                                           OrderCase{BalloonMode::Letters, "A", "B", "Z", 26}));

TEST(ChallengeRoundTest, TheClockEndsTheRoundAndTheTargetChangesAfterEachCorrectPop) {
    engine::Random random(3);
    BalloonRound round(BalloonMode::Challenge, Tuning(), random);
    EXPECT_DOUBLE_EQ(round.SecondsLeft(), 60.0);
    std::set<std::string> targets;
    for (int i = 0; i < 5; ++i) {
        // Copied before the pop, since a correct pop replaces the wanted label and the old one is
        // needed for the comparison.
        const std::string target = round.Wanted();
        ASSERT_FALSE(target.empty());
        targets.insert(target);
        ASSERT_EQ(round.Pop(target), BalloonRound::Outcome::Correct);
        EXPECT_NE(round.Wanted(), target);
    }
    EXPECT_GT(targets.size(), 1u);
    EXPECT_EQ(round.Score(), 50);
    // Five correct pops at 10 points make 50, and the factor is 1 + 50 * 0.01.
    EXPECT_DOUBLE_EQ(round.SpeedFactor(), 1.5) << "faster as the score rises";

    // The target is random, so a wrong label has to be chosen against it: "A" unless that is the
    // one wanted.
    std::string wrong = round.Wanted() == "A" ? "B" : "A";
    EXPECT_EQ(round.Pop(wrong), BalloonRound::Outcome::Wrong);
    // The penalty of 5 comes off the 50 points.
    EXPECT_EQ(round.Score(), 45);
    EXPECT_EQ(round.Lives(), 3) << "the challenge has no lives to lose";

    round.Advance(59.5);
    EXPECT_FALSE(round.Over());
    // The two steps add up to exactly 60, so the round ends when the clock reaches zero, not only
    // once it has passed it.
    round.Advance(0.5);
    EXPECT_TRUE(round.Over());
    EXPECT_DOUBLE_EQ(round.SecondsLeft(), 0.0);
    EXPECT_EQ(round.Wanted(), "");
}

TEST(ChallengeRoundTest, PenaltiesNeverTakeTheScoreBelowZeroAndTheSpeedHasATop) {
    engine::Random random(5);
    BalloonRound round(BalloonMode::Challenge, Tuning(), random);
    const std::string wrong = round.Wanted() == "1" ? "2" : "1";
    // Popped at a score of 0, where the penalty of 5 would otherwise give -5.
    round.Pop(wrong);
    EXPECT_EQ(round.Score(), 0);
    for (int i = 0; i < 30; ++i) {
        round.Pop(round.Wanted());
    }
    EXPECT_EQ(round.Score(), 300);
    // At 300 points the formula would give 1 + 3 = 4, so the top speed of 2 holds it.
    EXPECT_DOUBLE_EQ(round.SpeedFactor(), 2.0);
}

TEST(FreeRoundTest, CountsEveryPopAndNeverEndsByItself) {
    engine::Random random(9);
    BalloonRound round(BalloonMode::Free, Tuning(), random);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(round.Pop(""), BalloonRound::Outcome::Counted);
        // This adds up to 5000 seconds, far beyond the 60 of a challenge, so the clock has no hold
        // on a free round.
        round.Advance(10.0);
    }
    EXPECT_FALSE(round.Over());
    EXPECT_FALSE(round.TakeFinish());
    EXPECT_EQ(round.Score(), 500);
    EXPECT_EQ(round.NextLabel({}), "") << "free balloons carry nothing";
    // Ending by hand is the way a free round finishes, and only then does TakeFinish report it.
    round.End();
    EXPECT_TRUE(round.Over());
    EXPECT_TRUE(round.TakeFinish());
}

TEST(BalloonSettingsTest, CoinsFollowTheScoreUpToTheCap) {
    const BalloonSettings settings = Tuning();
    // At 2 coins a point the cap of 30 is reached exactly at 15; 16 would give 32 and is held. A
    // negative score pays nothing instead of taking coins away.
    for (auto [score, coins] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {1, 2}, {14, 28}, {15, 30}, {16, 30}, {100000, 30}, {-3, 0}}) {
        EXPECT_EQ(settings.CoinsFor(score), coins) << score;
    }
}

} // namespace
