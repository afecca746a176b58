#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/balloons/BalloonGame.h"
#include "game/balloons/BalloonRound.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Text;
} // namespace engine

// The rising-balloon game: reads the mode the menu stored under "Balloon" as the scene starts, lets balloons
// of several colours and sizes rise from the bottom with a sway, pops one with a sound and a burst when it is
// tapped, and at the round's end stores the mode's best score and pays the round's coins, once. Balloons live
// under `field`, laid out in reference pixels from its top left. The labels' texts hold "{}" for their value
// (BalloonCaption.h); `modeTitles` holds one title for each mode, named by the mode's key.
class BubbleGame : public BalloonGame {
public:
    static constexpr const char* BALLOON_KEY = "Balloon";

    static void Reflect();

    engine::Ref<engine::GameObject> field;
    engine::Ref<engine::GameObject> modeTitles;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> livesText;
    engine::Ref<engine::Text> wantedText;
    engine::Ref<engine::Text> timerText;
    // Seconds between new balloons at the start; the challenge shortens it as balloons speed up.
    float spawnInterval = 0.9f;
    int maxBalloons = 8;

    const BalloonRound* Round() const { return round_.get(); }

protected:
    void StartRound() override;
    void OnFrame() override;
    bool RoundOver() const override { return !round_ || round_->Over(); }
    // Free play ends only this way.
    void StopRound() override;

private:
    struct Balloon {
        engine::Ref<engine::GameObject> object;
        std::string label;
        engine::Color color;
        float baseX = 0.0f;
        float y = 0.0f;
        float radius = 0.0f;
        float speed = 0.0f;
        float phase = 0.0f;
    };
    struct Spark {
        engine::Ref<engine::GameObject> object;
        engine::Vec2 position{0.0f};
        engine::Vec2 velocity{0.0f};
        float life = 0.0f;
    };

    engine::Vec2 FieldSize() const;
    void Spawn();
    void Rise(float dt);
    void Burst(engine::Vec2 centre, engine::Color color);
    void FadeSparks(float dt);
    void OnBalloonPressed(engine::GameObject* object);
    void FinishIfOver();
    void ShowState();

    std::unique_ptr<BalloonRound> round_;
    std::vector<Balloon> balloons_;
    std::vector<Spark> sparks_;
    float untilSpawn_ = 0.0f;
    float wrongFlash_ = 0.0f;
    double swayClock_ = 0.0;
    int serial_ = 0;
};
