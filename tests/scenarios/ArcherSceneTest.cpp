/*
 * Plays the archery scene through injected pointer input and UI presses, then compares the game's
 * state, labels, sounds and stored values with results worked out in the tests. A test either
 * seeds the preference store and calls Start, or goes in through the menu and calls Found; both
 * leave the fixture's game pointer set. Shots then follow one path: point, hold, release, and wait
 * until the round has no arrow in flight. The round's score and the stored coins and best are
 * checked against the same BalloonSettings the game uses.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/balloons/ArcherGame.h"
#include "game/balloons/BalloonSettings.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shipped archery range, played as a player does: the pointer aims, the left button held on the range
// draws and its release shoots.
class ArcherSceneTest : public GameplaySceneWorld {
protected:
    // Replaces the inherited set-up with nothing, so that a test can write saved values before
    // Start loads the scene, or load the menu instead.
    void SetUp() override {}

    void Start() {
        ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("BalloonArhcer"));
        StepFrames(2);
        Found();
    }
    // Separate from Start because the menu test reaches the scene by another way. Fatal assertions
    // need a void function, which is why the result goes into a field.
    void Found() {
        game = GetWorld().FindComponent<ArcherGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->Round(), nullptr);
    }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    engine::Input& Input() { return GetWorld().System<engine::Input>(); }
    bool Heard(const char* clip) { return GetWorld().System<engine::AudioMixer>().WasPlayed(clip); }
    std::string Label(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }
    const BalloonSettings& Settings() { return BalloonSettings::Instance(); }

    // Puts the pointer over the point, so the bow aims at it from the eye.
    void PointAt(engine::Vec3 world) {
        engine::Camera* camera = engine::Camera::Main(GetWorld());
        ASSERT_NE(camera, nullptr);
        const auto screen = camera->WorldToScreenPoint(world, Input().ScreenSize());
        ASSERT_TRUE(screen);
        Input().InjectPointer(screen->position);
        // The injected pointer takes effect as a frame runs, so the aim may be read only after
        // this step.
        StepFrames(1);
    }
    void PointAlong(float yaw, float pitch) {
        // Points on one ray from the eye share a screen position, so the 100 units only have to
        // lie in front of the camera. Yaw and pitch are in degrees.
        const engine::Vec3 eye = engine::Camera::Main(GetWorld())->GetGameObject().GetTransform().Position();
        PointAt(eye + 100.0f * ArrowFlight::Direction(yaw, pitch));
    }
    // Holds the button for that long, then lets go; the draw the arrow left with.
    float Shoot(double holdSeconds) {
        Input().InjectPointerButton(engine::PointerButton::Left, true);
        StepSeconds(holdSeconds);
        // Read while the button is still down, because the next frame handles the release and ends
        // the draw.
        const float draw = game->Draw();
        Input().InjectPointerButton(engine::PointerButton::Left, false);
        StepFrames(1);
        return draw;
    }
    // Also true at once when nothing was shot, so tests that depend on a real flight check
    // InFlight first.
    bool Landed() {
        return StepUntil([&] { return !game->Round()->InFlight(); }, 10.0);
    }

    // Null until Found has run; Shoot and Landed need it set.
    ArcherGame* game = nullptr;
};

TEST_F(ArcherSceneTest, AnArrowLandsWhereItsParabolaMeetsTheGroundAndStaysThere) {
    Start();
    struct Case {
        float pitch;
        double hold;
    };
    // Low shots, under every balloon: a full draw aimed down and a third of one aimed a little up.
    for (const Case& c : {Case{-5.0f, 2.0}, Case{3.0f, 0.4}}) {
        PointAlong(-20.0f, c.pitch);
        const engine::Vec3 from = game->LaunchPoint();
        const engine::Vec3 direction = game->AimDirection();
        // The height part of a unit direction is the sine of its pitch: -5 degrees gives about
        // -0.087.
        EXPECT_NEAR(glm::degrees(std::asin(direction.y)), c.pitch, 0.05f);
        const engine::Vec3 wind = game->Round()->Wind();
        const size_t arrows = game->ArrowPositions().size();
        const float draw = Shoot(c.hold);
        EXPECT_TRUE(game->Round()->InFlight());
        ASSERT_TRUE(Landed());
        ASSERT_EQ(game->ArrowPositions().size(), arrows + 1);
        const engine::Vec3 landed = game->ArrowPositions().back();

        const engine::Vec3 v = direction * ArrowFlight::SpeedFor(draw, Settings());
        // Gravity and wind push are both constant during the flight, so one acceleration describes
        // the whole path.
        const engine::Vec3 a = GetWorld().System<engine::PhysicsSystem>().Bodies().Gravity() +
                               static_cast<float>(Settings().archerWindPush) * wind;
        // Where the tip (a sphere of the arrow's radius) first touches the ground.
        const float height = from.y - ArcherGame::ARROW_RADIUS;
        // Solves height + v.y * t + a.y * t * t / 2 = 0 for the centre of the tip. As a.y is
        // negative and height positive, the root with the minus sign is the positive time. With
        // v.y = 0, a.y = -9.81 and height = 1.5 it is -5.42 / -9.81, about 0.55 s.
        const float t = (-v.y - std::sqrt(v.y * v.y - 2.0f * a.y * height)) / a.y;
        const engine::Vec3 expected = from + v * t + 0.5f * a * t * t;
        EXPECT_NEAR(landed.x, expected.x, 0.03f) << c.pitch;
        EXPECT_NEAR(landed.z, expected.z, 0.03f) << c.pitch;
        // The ground is at zero, so a touching sphere has its centre one radius above it.
        EXPECT_NEAR(landed.y, ArcherGame::ARROW_RADIUS, 0.01f) << c.pitch;
        EXPECT_EQ(game->Round()->Score(), 0) << "a miss";
        EXPECT_TRUE(Heard("ArrowThud"));
        StepSeconds(1.0);
        EXPECT_EQ(game->ArrowPositions().back(), landed) << "stuck";
    }
    EXPECT_EQ(Label("ArcherUI/TopBar/Arrows"), "Arrows " + std::to_string(Settings().archerArrows - 2));
}

TEST_F(ArcherSceneTest, AnArrowAimedAtADriftingBalloonPopsItScoresItsDistanceAndTheRoundPaysOnce) {
    Store().SetInt("Coins", 40);
    Start();
    EXPECT_GE(game->Balloons().size(), 6u);
    const auto [balloon, distance] = game->Balloons().front();
    // A Ref turns empty once its object is destroyed, which is how a pop is recognised later; the
    // raw pointer could not tell.
    const engine::Ref<engine::GameObject> target(balloon);
    std::vector<std::pair<engine::Ref<engine::GameObject>, float>> drifting;
    for (const auto& [object, at] : game->Balloons()) {
        drifting.emplace_back(engine::Ref<engine::GameObject>(object), at);
    }
    // Full draw first; then, in the frame of the release, lead it: where it will be when the arrow gets
    // there, lifted by the drop and the wind on the way.
    Input().InjectPointerButton(engine::PointerButton::Left, true);
    // The extra 0.1 s goes past the full draw, so the check for exactly 1 also shows that the draw
    // stops there.
    StepSeconds(Settings().archerFullDrawSeconds + 0.1);
    ASSERT_FLOAT_EQ(game->Draw(), 1.0f);
    // The drift is measured over a single frame while the bow stays drawn: distance moved divided
    // by the frame time.
    const engine::Vec3 was = balloon->GetTransform().Position();
    StepFrames(1);
    const engine::Vec3 now = balloon->GetTransform().Position();
    const engine::Vec3 velocity = (now - was) / static_cast<float>(FrameTime());
    // An estimate: the straight distance at top speed, leaving out the extra length of the curve.
    // At 60 units a second, a balloon 30 away takes 0.5 s.
    const float flight =
        glm::length(now - game->LaunchPoint()) / static_cast<float>(Settings().archerMaxSpeed);
    // One frame is added to the flight because the balloon moves on during the frame that handles
    // the release.
    const engine::Vec3 ahead = now + velocity * (static_cast<float>(FrameTime()) + flight);
    const engine::Vec3 push = game->Round()->Wind() * static_cast<float>(Settings().archerWindPush);
    // Aims off by the opposite of what the flight will add: up against the fall, and against the
    // wind sideways. For a flight of 0.5 s the fall is 0.5 * 9.81 * 0.25, about 1.23 units.
    const engine::Vec3 aimAt = ahead + engine::Vec3(-push.x, 9.81f, -push.z) * 0.5f * flight * flight;
    const auto screen = engine::Camera::Main(GetWorld())->WorldToScreenPoint(aimAt, Input().ScreenSize());
    ASSERT_TRUE(screen);
    // Pointer and release are injected with no frame between them, so the arrow leaves along the
    // new aim. PointAt would step a frame first and make the lead stale.
    Input().InjectPointer(screen->position);
    Input().InjectPointerButton(engine::PointerButton::Left, false);
    StepFrames(1);
    ASSERT_TRUE(Landed());
    EXPECT_FALSE(target) << "popped";
    EXPECT_TRUE(Heard("BalloonMusic"));
    EXPECT_TRUE(Heard("BowDraw"));
    EXPECT_TRUE(Heard("ArrowLoose"));
    EXPECT_TRUE(Heard("BalloonPop"));
    // The arrow flies on through the balloon and may pop another behind it; each scores its own distance.
    int32_t points = 0;
    int popped = 0;
    for (const auto& [object, at] : drifting) {
        // Balloons still drifting keep a live Ref and are passed over; the distance saved
        // beforehand is used because a popped one can no longer be asked.
        if (!object) {
            points += ArcherRound::PointsFor(at, Settings());
            ++popped;
        }
    }
    EXPECT_EQ(game->Round()->Hits(), popped);
    EXPECT_GE(points, ArcherRound::PointsFor(distance, Settings()));
    EXPECT_EQ(game->Round()->Score(), points);
    EXPECT_EQ(Label("ArcherUI/TopBar/Score"), "Score " + std::to_string(points));
    // A new balloon drifts in where it was.
    ASSERT_TRUE(StepUntil([&] { return game->Balloons().size() == drifting.size(); }, 3.0));

    ASSERT_TRUE(Play({"press ArcherUI/TopBar/PauseBtn", "press ArcherUI/PausePanel/EndRound"}));
    EXPECT_EQ(Label("ArcherUI/ResultsPanel/Score"), "Score: " + std::to_string(points));
    EXPECT_TRUE(Shown("ArcherUI/ResultsPanel/NewBest"));
    const int32_t coins = Settings().CoinsFor(points);
    // With nothing earned, the check below for a second payment would prove nothing.
    EXPECT_GT(coins, 0);
    EXPECT_EQ(Label("ArcherUI/ResultsPanel/Coins"), "Coins: +" + std::to_string(coins));
    EXPECT_EQ(Store().GetInt("Coins"), 40 + coins);
    EXPECT_EQ(Store().GetInt("BalloonBestArcher"), points);
    // The round has already been ended by the button; ending it again must leave the coins alone.
    game->EndRound();
    StepSeconds(2.0);
    EXPECT_EQ(Store().GetInt("Coins"), 40 + coins) << "paid once";
}

TEST_F(ArcherSceneTest, PauseHoldsTheArrowInTheAirAndTheButtonsOverTheRangeDoNotShoot) {
    Start();
    // The pause button's middle on the reference screen: a click there pauses and draws nothing.
    Input().InjectPointer({1790.0f, 65.0f});
    Shoot(0.3);
    EXPECT_TRUE(game->Paused());
    EXPECT_TRUE(Shown("ArcherUI/PausePanel"));
    EXPECT_FALSE(game->Drawing());
    // The click must not cost an arrow either.
    EXPECT_EQ(game->Round()->ArrowsLeft(), Settings().archerArrows);
    ASSERT_TRUE(Play({"press ArcherUI/PausePanel/Resume"}));

    // Aimed well upwards so that the arrow is still flying when the pause button is pressed.
    PointAlong(0.0f, 20.0f);
    Shoot(0.5);
    ASSERT_TRUE(game->Round()->InFlight());
    ASSERT_TRUE(Play({"press ArcherUI/TopBar/PauseBtn"}));
    const engine::Vec3 held = game->ArrowPositions().back();
    StepSeconds(2.0);
    // Exact equality, as even a slight movement during the pause would be wrong.
    EXPECT_EQ(game->ArrowPositions().back(), held);
    EXPECT_TRUE(game->Round()->InFlight());
    ASSERT_TRUE(Play({"press ArcherUI/PausePanel/Resume"}));
    ASSERT_TRUE(Landed());
    // One arrow for the real shot; neither the pause nor the earlier click on its button used
    // another.
    EXPECT_EQ(game->Round()->ArrowsLeft(), Settings().archerArrows - 1);
}

TEST_F(ArcherSceneTest, TheTenthArrowEndsTheRoundAndAPoorRoundKeepsTheBestAndPaysNothing) {
    // Both values are stored before the scene loads, so the round starts against a best of 1000
    // that it cannot beat with misses.
    Store().SetInt("Coins", 5);
    Store().SetInt("BalloonBestArcher", 1000);
    Start();
    for (int arrow = 0; arrow < Settings().archerArrows; ++arrow) {
        // A weak shot aimed down stays below the balloons and keeps the score at zero.
        PointAlong(0.0f, -5.0f);
        Shoot(0.1);
        ASSERT_TRUE(Landed()) << arrow;
        // Holds after the last arrow too: the panel follows its landing with a delay, which the
        // wait of up to 2 s below allows for.
        EXPECT_FALSE(Shown("ArcherUI/ResultsPanel")) << "not before the last has landed and been seen";
    }
    EXPECT_FALSE(game->Round()->CanShoot());
    ASSERT_TRUE(StepUntil([&] { return Shown("ArcherUI/ResultsPanel"); }, 2.0));
    EXPECT_EQ(Label("ArcherUI/ResultsPanel/Score"), "Score: 0");
    EXPECT_EQ(Label("ArcherUI/ResultsPanel/Best"), "Best: 1000");
    EXPECT_FALSE(Shown("ArcherUI/ResultsPanel/NewBest"));
    EXPECT_EQ(Label("ArcherUI/ResultsPanel/Coins"), "Coins: +0");
    EXPECT_FALSE(Shown("ArcherUI/TopBar/PauseBtn"));
    // Gives a late payment or a late write of the best time to show up.
    StepSeconds(2.0);
    EXPECT_EQ(Store().GetInt("Coins"), 5);
    EXPECT_EQ(Store().GetInt("BalloonBestArcher"), 1000);
    EXPECT_EQ(game->ArrowPositions().size(), static_cast<size_t>(Settings().archerArrows)) << "all stuck";
}

TEST_F(ArcherSceneTest, FromTheMenusArcherButtonIntoTheRangeAndBack) {
    Store().SetInt("Coins", 40);
    ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("Menu"));
    StepFrames(2);
    ASSERT_TRUE(
        Play({"press MenuUI/MainPage/Balloons", "press MenuUI/BalloonPage/Archer", "wait 3", "frames 2"}));
    ASSERT_EQ(GetWorld().System<engine::SceneManager>().ActiveSceneName(), "BalloonArhcer");
    // Start was not used, so the game has to be looked up in the scene the menu opened.
    Found();
    EXPECT_EQ(Label("ArcherUI/TopBar/Arrows"), "Arrows " + std::to_string(Settings().archerArrows));
    PointAlong(0.0f, -5.0f);
    Shoot(0.2);
    ASSERT_TRUE(Landed());
    ASSERT_TRUE(Play({"press ArcherUI/TopBar/PauseBtn", "press ArcherUI/PausePanel/EndRound"}));
    EXPECT_TRUE(Shown("ArcherUI/ResultsPanel"));
    // Compares the two as truth values, so it holds whether or not the arrow hit. The score is
    // read before leaving, since game belongs to the range's scene.
    EXPECT_TRUE(Shown("ArcherUI/ResultsPanel/NewBest") == (game->Round()->Score() > 0));
    ASSERT_TRUE(Play({"press ArcherUI/ResultsPanel/Menu", "frames 2"}));
    EXPECT_EQ(GetWorld().System<engine::SceneManager>().ActiveSceneName(), "Menu");
    EXPECT_EQ(Store().GetInt("Coins"), 40);
}

} // namespace
