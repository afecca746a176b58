#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/balloons/ArcherRound.h"
#include "game/balloons/ArrowFlight.h"
#include "game/balloons/BalloonGame.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
class TouchArea;
} // namespace engine

// The archery range: the bow turns to where the pointer is, a press on the range draws it (the longer, the
// faster the arrow) and the release looses the arrow. Arrows fly under the physics world's gravity with the
// round's wind, found by sphere sweeps of the physics world along their path: a balloon they meet pops (and
// they fly on), anything else holds them where they struck. Balloons drift at several distances under
// `range`; each one popped scores by its distance. The labels' texts hold "{}" for their value.
class ArcherGame : public BalloonGame {
public:
    // The best score is stored under "BalloonBestArcher".
    static constexpr const char* MODE_KEY = "Archer";
    static constexpr float ARROW_RADIUS = 0.04f;

    static void Reflect();

    engine::Ref<engine::Camera> camera;
    // Turned to the aim; its child "Nocked" (the arrow on the string) is pulled back by the draw.
    engine::Ref<engine::GameObject> bow;
    // Turned downwind and stretched by the wind's strength.
    engine::Ref<engine::GameObject> flag;
    engine::Ref<engine::GameObject> range;
    engine::Ref<engine::TouchArea> aimArea;
    engine::Ref<engine::GameObject> crosshair;
    engine::Ref<engine::Image> drawBar;
    engine::Ref<engine::Text> arrowsText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> windText;
    // The distances balloons drift at, metres down the range, and how many drift at each.
    std::vector<float> laneDistances{12.0f, 20.0f, 30.0f, 42.0f};
    int balloonsPerLane = 2;

    const ArcherRound* Round() const { return round_.get(); }
    bool Drawing() const { return drawing_; }
    float Draw() const { return draw_; }
    // The way an arrow would leave the bow now, and where from.
    engine::Vec3 AimDirection() const { return aim_; }
    engine::Vec3 LaunchPoint() const;
    // Where each arrow of the round is: stuck where it landed, or in the air.
    std::vector<engine::Vec3> ArrowPositions() const;
    // The balloons drifting now, with the distance each drifts at.
    std::vector<std::pair<engine::GameObject*, float>> Balloons() const;

    // The player's press and release on the range.
    void StartDraw();
    void Loose();

protected:
    void OnFirstFrame() override;
    void StartRound() override;
    void OnFrame() override;
    bool RoundOver() const override { return !round_ || round_->Over(); }
    void StopRound() override;

private:
    struct Balloon {
        engine::Ref<engine::GameObject> object;
        float distance = 0.0f;
        float baseX = 0.0f;
        float baseY = 0.0f;
        float drift = 0.0f;
        float rate = 0.0f;
        float phase = 0.0f;
    };
    struct Arrow {
        engine::Ref<engine::GameObject> object;
        ArrowFlight flight;
        bool flying = false;
    };
    struct Shard {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 velocity{0.0f};
        float life = 0.0f;
    };

    void Aim();
    void SpawnBalloon(float distance);
    void Drift(float dt);
    void Fly(Arrow& arrow, float dt);
    Balloon* BalloonOf(const engine::GameObject& object);
    void Pop(Balloon& balloon);
    void Burst(engine::Vec3 centre, engine::Color color);
    void FadeShards(float dt);
    void PlaceArrow(Arrow& arrow);
    void ShowWind();
    void ShowState();
    void FinishIfOver();

    std::unique_ptr<ArcherRound> round_;
    std::vector<Balloon> balloons_;
    std::vector<Arrow> arrows_;
    std::vector<Shard> shards_;
    // Lanes waiting for a new balloon, with the seconds until it comes.
    std::vector<std::pair<float, float>> respawns_;
    engine::Vec3 aim_{0.0f, 0.0f, 1.0f};
    float draw_ = 0.0f;
    bool drawing_ = false;
    bool pointerMoved_ = false;
    double clock_ = 0.0;
    // After the last arrow lands the results wait a moment, so the player sees where it went.
    std::optional<float> untilResults_;
    int serial_ = 0;
};
