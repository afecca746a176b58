#include "engine/ui/RectTransform.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

class NoticeStackTest : public GameplaySceneWorld {
protected:
    engine::RectTransform& Rect(const engine::Ref<engine::GameObject>& notice) {
        return *notice->GetComponent<engine::RectTransform>();
    }
};

TEST_F(NoticeStackTest, NoticesShownTogetherStackNewestOnTopAndEachGoesAfterItsOwnTime) {
    StepSeconds(1.0);
    GUIManage::SetShown(ui->guardHired, true);
    StepSeconds(1.0);
    GUIManage::SetShown(ui->deliveredCar, true);
    StepFrames(1);
    const engine::RectTransform& newest = Rect(ui->deliveredCar);
    const engine::RectTransform& older = Rect(ui->guardHired);
    // Laid out from the top down: the newest at the top, the older one a whole notice further down.
    EXPECT_LT(newest.anchoredPosition.y, older.anchoredPosition.y);
    EXPECT_GE(older.anchoredPosition.y - newest.anchoredPosition.y, newest.sizeDelta.y)
        << "they do not overlap";

    // The older notice goes at its own time; the newer one stays for the rest of its own.
    StepSeconds(1.7);
    EXPECT_FALSE(Shown(ui->guardHired));
    EXPECT_TRUE(Shown(ui->deliveredCar));
    const float newestTop = Rect(ui->deliveredCar).anchoredPosition.y;
    GUIManage::SetShown(ui->carSold, true);
    StepFrames(1);
    EXPECT_LT(Rect(ui->carSold).anchoredPosition.y, Rect(ui->deliveredCar).anchoredPosition.y);
    EXPECT_EQ(Rect(ui->carSold).anchoredPosition.y, newestTop) << "the newest always takes the top place";
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(ui->deliveredCar));
    EXPECT_TRUE(Shown(ui->carSold));
}

TEST_F(NoticeStackTest, ANoticeToldAgainWhileUpGoesToTheTopWithItsWholeTime) {
    StepSeconds(1.0);
    GUIManage::SetShown(ui->notEnoghCash, true);
    StepSeconds(1.5);
    GUIManage::SetShown(ui->guardHired, true);
    StepFrames(1);
    const float topPlace = Rect(ui->guardHired).anchoredPosition.y;
    GUIManage::SetShown(ui->notEnoghCash, true);
    StepFrames(1);
    EXPECT_EQ(Rect(ui->notEnoghCash).anchoredPosition.y, topPlace) << "news again: on top";
    EXPECT_GT(Rect(ui->guardHired).anchoredPosition.y, topPlace);
    // Past the end of its first showing, it is still up: its time started again.
    StepSeconds(1.5);
    EXPECT_TRUE(Shown(ui->notEnoghCash));
    StepSeconds(1.5);
    EXPECT_FALSE(Shown(ui->notEnoghCash));
}

} // namespace
