/*
 * Checks that sounds are played at the right moments, by counting clips in the audio mixer and by
 * reading the state of audio sources. The counts add up over a whole test, so each check either
 * expects an exact total or compares with a count taken earlier. Stocking a stand is shared by the
 * sale and the theft, since both need a priced bike on it.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicDirector.h"
#include "engine/audio/SceneMusic.h"
#include "engine/input/Input.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "services/bike/BikeController.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

// The shipped dealership sounds like a place: its music, the door, the till, the alarm, steps and the engine,
// each heard at its moment (the mixer's record of what played stands in for the speakers).
class ShowroomSoundTest : public GameplaySceneWorld {
protected:
    size_t Count(const char* clip) { return GetWorld().System<engine::AudioMixer>().TimesPlayed(clip); }
    // The stand has to be entered first, since the buy button acts on the stand the player is at.
    // The asking price of 3300 is set before the pricing panel is confirmed.
    bool StockAndPriceStandOne() {
        return Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                     "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                     "type 3300", "press UI/PricingPanel/Confirm"});
    }
};

TEST_F(ShowroomSoundTest, TheShowroomHasItsOwnMusicAndTheEntranceChimes) {
    StepSeconds(0.5);
    engine::SceneMusic* music = GetWorld().System<engine::MusicDirector>().Current();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetGameObject().GetComponent<engine::AudioSource>()->Clip()->Name(), "ShowroomMusic");
    EXPECT_EQ(Count("DoorChime"), 0u);
    ASSERT_TRUE(Play({"enter Showroom/Entrance", "frames 2"}));
    EXPECT_EQ(Count("DoorChime"), 1u);
}

TEST_F(ShowroomSoundTest, ASaleRingsTheTillAndATheftSoundsTheAlarm) {
    ASSERT_TRUE(StockAndPriceStandOne());
    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(Count("Till"), 0u);
    // The offer is put to the stand directly, which spares the test the wait for a customer to
    // walk in.
    stand->SetOfferedPrice(3100);
    ASSERT_TRUE(Play({"press UI/Actions/OfferAcceptBtn/Accept", "frames 2"}));
    EXPECT_EQ(Count("Till"), 1u);

    // The sale has emptied the stand. Leaving it lets the helper enter it afresh and stock it a
    // second time.
    ASSERT_TRUE(Play({"leave Showroom/Stands/Stand1"}));
    ASSERT_TRUE(StockAndPriceStandOne());
    // A theft needs a bike to take, so a failed restocking stops the test here and is not mistaken
    // for a silent alarm.
    ASSERT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(Count("TheftAlarm"), 0u);
    stand->CarTheft();
    StepFrames(2);
    EXPECT_EQ(Count("TheftAlarm"), 1u);
}

TEST_F(ShowroomSoundTest, ThePlayerIsHeardWalkingOnTheFloor) {
    StepSeconds(0.5);
    // Steps already counted while the rig settled are subtracted at the end, so only those made
    // with the key held matter.
    const size_t before = Count("Footstep");
    GetWorld().System<engine::Input>().InjectKeyDown(engine::KeyCode::W);
    StepSeconds(1.5);
    GetWorld().System<engine::Input>().InjectKeyUp(engine::KeyCode::W);
    EXPECT_GE(Count("Footstep") - before, 3u);
}

// A commuter bought as the ride putters while it is ridden and revs up with the throttle.
TEST_F(ShowroomSoundTest, TheRideSoundsItsCategorysEngineWhileRidden) {
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Pages/Sedan/Entry0", "wait 3.5"}));
    ASSERT_TRUE(Play({"enter Lot/PlayerBikes/BikeRide_Sedan1/Entry"}));
    auto* engineSound = Find("Lot/PlayerBikes/BikeRide_Sedan1").GetComponent<engine::AudioSource>();
    ASSERT_NE(engineSound, nullptr);
    EXPECT_FALSE(engineSound->IsPlaying());
    ASSERT_TRUE(Play({"press GUIManage.carEnterBtn", "frames 2"}));
    EXPECT_TRUE(engineSound->IsPlaying());
    EXPECT_EQ(engineSound->Clip()->Name(), "EngineCommuter");
    // Read with the engine running but before any throttle, as the pitch to beat.
    const float idle = engineSound->Pitch();
    GetWorld().System<engine::Input>().InjectKeyDown(engine::KeyCode::Up);
    StepSeconds(1.0);
    GetWorld().System<engine::Input>().InjectKeyUp(engine::KeyCode::Up);
    // No frame is stepped between letting go of the key and this reading, so the pitch is still
    // the one reached under throttle.
    EXPECT_GT(engineSound->Pitch(), idle);
    ASSERT_TRUE(Play({"press GUIManage.carExitBtn", "frames 2"}));
    EXPECT_FALSE(engineSound->IsPlaying());
}

} // namespace
