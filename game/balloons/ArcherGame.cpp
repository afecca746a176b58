/*
 * Runs the bow-and-arrow balloon game on top of BalloonGame. The touch area's press and release
 * call StartDraw and Loose, which turn the built-up draw into a flying arrow; OnFrame then aims,
 * drifts the balloons, sweeps the arrows through the physics world and refreshes the captions.
 * ArcherRound decides whether a shot is allowed and keeps the score, and is told of each hit and
 * each landing. StartRound must create round_ before the display methods run, since they read it
 * unchecked. Arrows, balloons and shards are parallel records that point at scene objects through
 * Refs.
 */
#include "game/balloons/ArcherGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "game/balloons/BalloonCaption.h"
#include "game/balloons/BalloonPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Flight is stepped at least this finely, so a sweep never spans more than a short stretch of the curve.
constexpr float FLIGHT_STEP = 1.0f / 120.0f;
// An arrow this far down or out has flown off the range.
constexpr float LOST_BELOW = -5.0f;
constexpr float LOST_BEYOND = 200.0f;
// How many balloons one arrow may pass through in one step.
constexpr int MAX_POPS_PER_STEP = 4;
// The bow is held low and to the right of the aim; arrows leave from just ahead of the eye, on the line
// through the pointer, so they go where the crosshair is (gravity and wind aside).
const engine::Vec3 BOW_OFFSET{0.2f, -0.25f, 0.8f};
constexpr float LAUNCH_AHEAD = 0.6f;
// Yaw and pitch limits are in degrees. Aim clamps to them, so a pointer outside this reach still
// gives a direction at the edge of it.
constexpr float MAX_YAW = 55.0f;
constexpr float MIN_PITCH = -15.0f;
constexpr float MAX_PITCH = 60.0f;
// How far the nocked arrow slides back at full draw, in the bow's own space: at half draw it sits
// 0.11 behind its rest place.
constexpr float NOCKED_PULL = 0.22f;
// The range for the amplitude of a balloon's sideways swing, in distance and not in speed.
constexpr float DRIFT_MIN = 1.5f;
constexpr float DRIFT_MAX = 4.0f;
constexpr float LANE_HALF_WIDTH = 6.0f;
constexpr float RESPAWN_SECONDS = 1.5f;
// Seconds between the round being over and the results, counted down in OnFrame.
constexpr float RESULTS_DELAY = 1.0f;
constexpr float ARROW_LENGTH = 0.8f;
constexpr int SHARDS = 10;
constexpr float SHARD_SPEED = 4.0f;
constexpr float SHARD_LIFE = 0.45f;
constexpr float FLAG_MIN_LENGTH = 0.35f;
const engine::Color ARROW_COLOR{0.45f, 0.3f, 0.15f, 1.0f};
const engine::Color FLETCHING_COLOR{0.95f, 0.2f, 0.2f, 1.0f};
const engine::Color STRING_COLOR{0.9f, 0.9f, 0.9f, 1.0f};

// Every call adds another renderer, so an object can be built from several shapes, as the arrow is
// from three. The center shifts the shape within the object without moving its origin.
engine::MeshRenderer& AddMesh(engine::GameObject& object, engine::MeshShape shape, engine::Vec3 size,
                              engine::Color color, engine::Vec3 center = engine::Vec3(0.0f)) {
    auto* mesh = object.AddComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->size = size;
    mesh->center = center;
    mesh->material.color = color;
    return *mesh;
}

} // namespace

void ArcherGame::Reflect() {
    engine::Reflection::Instance()
        .Register<ArcherGame>("ArcherGame")
        .Base<BalloonGame>()
        .Field("camera", &ArcherGame::camera)
        .Field("bow", &ArcherGame::bow)
        .Field("flag", &ArcherGame::flag)
        .Field("range", &ArcherGame::range)
        .Field("aimArea", &ArcherGame::aimArea)
        .Field("crosshair", &ArcherGame::crosshair)
        .Field("drawBar", &ArcherGame::drawBar)
        .Field("arrowsText", &ArcherGame::arrowsText)
        .Field("scoreText", &ArcherGame::scoreText)
        .Field("windText", &ArcherGame::windText)
        .Field("laneDistances", &ArcherGame::laneDistances)
        .Field("balloonsPerLane", &ArcherGame::balloonsPerLane)
        .Operation("StartDraw", &ArcherGame::StartDraw)
        .Operation("Loose", &ArcherGame::Loose);
}

void ArcherGame::OnFirstFrame() {
    if (engine::TouchArea* area = aimArea.Get()) {
        // The listener holds a Ref rather than a bare pointer, so a press that arrives after the
        // game component is gone finds null and does nothing.
        area->AddDownListener([self = engine::Ref<ArcherGame>(this)] {
            if (ArcherGame* game = self.Get()) {
                game->StartDraw();
            }
        });
        area->AddUpListener([self = engine::Ref<ArcherGame>(this)] {
            if (ArcherGame* game = self.Get()) {
                game->Loose();
            }
        });
    }
    BalloonGame::OnFirstFrame();
}

void ArcherGame::StartRound() {
    // The round comes first because the calls at the end of this method use it: Aim asks whether
    // an arrow may be nocked, and ShowWind and ShowState dereference it.
    round_ = std::make_unique<ArcherRound>(BalloonSettings::Instance(), GetWorld().GetRandom());
    ShowPlaying();
    for (float distance : laneDistances) {
        for (int i = 0; i < balloonsPerLane; ++i) {
            SpawnBalloon(distance);
        }
    }
    Aim();
    ShowWind();
    ShowState();
}

// Depends on aim_, so Aim has to run before it for an up-to-date point. Without a camera the arrow
// starts near the world origin.
engine::Vec3 ArcherGame::LaunchPoint() const {
    const engine::Camera* eye = camera.Get();
    const engine::Vec3 from = eye ? eye->GetGameObject().GetTransform().Position() : engine::Vec3(0.0f);
    return from + aim_ * LAUNCH_AHEAD;
}

void ArcherGame::Aim() {
    engine::Camera* eye = camera.Get();
    if (!eye) {
        return;
    }
    // The ray from the eye through the pointer, kept within the bow's reach.
    const engine::Input& input = GetWorld().System<engine::Input>();
    const engine::Vec2 screen = input.ScreenSize();
    // The bow looks straight down the range until the pointer first moves; a finger aims as the mouse does.
    pointerMoved_ = pointerMoved_ || input.MouseDelta() != engine::Vec2(0.0f) || !input.Touches().empty();
    engine::Vec2 pointer =
        input.Touches().empty() ? input.PointerPosition() : input.Touches().front().position;
    if (!pointerMoved_) {
        pointer = screen * 0.5f;
    }
    // Maps pixels to the -1 to 1 range with y turned upwards. On a 1920 x 1080 screen the pointer
    // at (1440, 270) becomes (0.5, 0.5), and the centre becomes (0, 0).
    const engine::Vec2 ndc{2.0f * pointer.x / screen.x - 1.0f, 1.0f - 2.0f * pointer.y / screen.y};
    const engine::Mat4 inverse = glm::inverse(eye->ProjectionMatrix(screen.x / screen.y) * eye->ViewMatrix());
    // Takes the point at depth 1 under the pointer back to world space. The result is homogeneous,
    // so it must be divided by its w before the eye position is subtracted.
    const glm::vec4 far = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const engine::Vec3 eyePosition = eye->GetGameObject().GetTransform().Position();
    engine::Vec3 through = engine::Vec3(far) / far.w - eyePosition;
    // Normalizing a near-zero vector would give NaN angles, so straight down the range is used
    // instead.
    if (glm::length(through) < 1e-4f) {
        through = {0.0f, 0.0f, 1.0f};
    }
    through = glm::normalize(through);
    // Yaw 0 looks along +z and grows towards +x. A ray pointing straight right has yaw 90 and is
    // held at 55.
    const float yaw = std::clamp(glm::degrees(std::atan2(through.x, through.z)), -MAX_YAW, MAX_YAW);
    // The inner clamp guards asin, which gives NaN if rounding leaves y slightly above 1.
    const float pitch =
        std::clamp(glm::degrees(std::asin(std::clamp(through.y, -1.0f, 1.0f))), MIN_PITCH, MAX_PITCH);
    aim_ = ArrowFlight::Direction(yaw, pitch);
    if (engine::GameObject* b = bow.Get()) {
        const engine::Quat turn = engine::LookRotation(aim_);
        // The offset is turned with the aim, so the bow keeps its place low and to the right in
        // the view wherever the player looks.
        b->GetTransform().SetPositionAndRotation(eyePosition + turn * BOW_OFFSET, turn);
        if (engine::Transform* nocked = b->GetTransform().Find("Nocked")) {
            // The arrow on the string shows only while the round would accept a shot.
            nocked->GetGameObject().SetActive(round_ && round_->CanShoot());
            nocked->SetLocalPosition({0.0f, 0.0f, -NOCKED_PULL * draw_});
        }
    }
    if (engine::GameObject* mark = crosshair.Get()) {
        if (auto* rect = mark->GetComponent<engine::RectTransform>()) {
            // Rescales from screen pixels to canvas units: on a 1920-wide screen with a 1280-wide
            // canvas, x = 960 becomes 640. The mark follows the pointer itself, not the clamped
            // aim.
            rect->anchoredPosition = pointer * (engine::RectTransform::CanvasSize(screen) / screen);
        }
    }
}

// A draw starts only in a running round that can shoot, and a second press during a draw does not
// reset it.
void ArcherGame::StartDraw() {
    if (!round_ || Paused() || !round_->CanShoot() || drawing_) {
        return;
    }
    drawing_ = true;
    draw_ = 0.0f;
    PlaySound("BowDraw");
}

void ArcherGame::Loose() {
    if (!drawing_) {
        return;
    }
    // The draw is ended before the checks below, with its strength saved in a local. A release
    // during a pause therefore cancels the draw, and Shoot is not called for it.
    drawing_ = false;
    const float draw = draw_;
    draw_ = 0.0f;
    if (!round_ || Paused() || !round_->Shoot()) {
        return;
    }
    engine::GameObject* parent = range.Get();
    if (!parent) {
        // Shoot has already succeeded, so the round must still hear of a landing even though no
        // arrow object can be made.
        round_->Landed();
        return;
    }
    // Refreshes aim_ for this release, since it otherwise dates from the last frame's Aim. Both
    // the launch point and the direction below are taken from it.
    Aim();
    Arrow arrow;
    engine::GameObject& object =
        GetWorld().CreateObject("Arrow" + std::to_string(++serial_), &parent->GetTransform());
    // The object sits at the tip; shaft and fletching trail behind it.
    AddMesh(object, engine::MeshShape::Box, {0.035f, 0.035f, ARROW_LENGTH}, ARROW_COLOR,
            {0.0f, 0.0f, -ARROW_LENGTH / 2.0f});
    AddMesh(object, engine::MeshShape::Sphere, engine::Vec3(0.06f), {0.2f, 0.2f, 0.22f, 1.0f});
    AddMesh(object, engine::MeshShape::Box, {0.006f, 0.1f, 0.16f}, FLETCHING_COLOR,
            {0.0f, 0.0f, -ARROW_LENGTH + 0.1f});
    arrow.object = engine::Ref<engine::GameObject>(&object);
    const engine::Vec3 gravity = GetWorld().System<engine::PhysicsSystem>().Bodies().Gravity();
    arrow.flight =
        ArrowFlight::Launch(LaunchPoint(), aim_, draw, gravity, round_->Wind(), BalloonSettings::Instance());
    arrow.flying = true;
    PlaceArrow(arrow);
    arrows_.push_back(std::move(arrow));
    PlaySound("ArrowLoose");
    ShowState();
}

void ArcherGame::OnFrame() {
    if (!round_) {
        return;
    }
    // Aiming goes on during a pause, while everything below stands still, including clock_, so
    // balloons resume where they stopped.
    Aim();
    if (Paused()) {
        return;
    }
    const auto dt = static_cast<float>(GetWorld().GetTime().deltaTime);
    clock_ += dt;
    if (drawing_) {
        // Draw grows linearly and stops at 1. If a full draw takes one second, a 0.02 s frame adds
        // 0.02.
        draw_ = std::min(1.0f,
                         draw_ + dt / static_cast<float>(BalloonSettings::Instance().archerFullDrawSeconds));
    }
    // Balloons drift on behind the results.
    Drift(dt);
    for (Arrow& arrow : arrows_) {
        if (arrow.flying) {
            Fly(arrow, dt);
        }
    }
    FadeShards(dt);
    ShowWind();
    ShowState();
    if (round_->Over()) {
        // The first frame after the round ends starts the countdown at RESULTS_DELAY, and later
        // frames continue it. Once it has run out this is reached every frame, and TakeFinish
        // decides whether the results are handed over.
        untilResults_ = untilResults_.value_or(RESULTS_DELAY) - dt;
        if (*untilResults_ <= 0.0f) {
            FinishIfOver();
        }
    }
}

void ArcherGame::SpawnBalloon(float distance) {
    engine::GameObject* parent = range.Get();
    if (!parent) {
        return;
    }
    engine::Random& random = GetWorld().GetRandom();
    Balloon balloon;
    balloon.distance = distance;
    balloon.drift = random.Range(DRIFT_MIN, DRIFT_MAX);
    // Farther lanes spread wider, so they stay in view.
    const float halfWidth = LANE_HALF_WIDTH * std::max(1.0f, distance / 20.0f) - balloon.drift;
    balloon.baseX = random.Range(-halfWidth, halfWidth);
    // The upper limit rises with distance: at 30 it is 3.5 + 2.4 = 5.9.
    balloon.baseY = random.Range(2.0f, 3.5f + distance * 0.08f);
    balloon.rate = random.Range(0.25f, 0.5f);
    balloon.phase = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const engine::Color color = BALLOON_COLORS[random.Range(0, static_cast<int>(std::size(BALLOON_COLORS)))];

    engine::GameObject& object =
        GetWorld().CreateObject("Balloon" + std::to_string(++serial_), &parent->GetTransform());
    const float size = random.Range(0.9f, 1.2f);
    object.GetTransform().SetLocalScale(engine::Vec3(size));
    AddMesh(object, engine::MeshShape::Sphere, {1.0f, 1.15f, 1.0f}, color);
    // Only the balloon's main object gets a collider here, and it is the object BalloonOf looks
    // for; the knot is just for show.
    object.AddComponent<engine::SphereCollider>();
    engine::GameObject& knot = GetWorld().CreateObject("Knot", &object.GetTransform());
    AddMesh(knot, engine::MeshShape::Sphere, engine::Vec3(0.12f), color, {0.0f, -0.6f, 0.0f});
    AddMesh(knot, engine::MeshShape::Cylinder, {0.015f, 1.2f, 0.015f}, STRING_COLOR, {0.0f, -1.25f, 0.0f});
    balloon.object = engine::Ref<engine::GameObject>(&object);
    balloons_.push_back(balloon);
    // Puts the new balloon at its place for the current clock. With a time step of 0 no respawn
    // wait is shortened.
    Drift(0.0f);
}

void ArcherGame::Drift(float dt) {
    const auto t = static_cast<float>(clock_);
    for (const Balloon& b : balloons_) {
        if (engine::GameObject* object = b.object.Get()) {
            // Position is computed from the clock rather than added up, so it cannot wander away
            // from its base.
            const float x = b.baseX + b.drift * std::sin(b.phase + t * b.rate);
            // The different phase and rate factors keep the bobbing out of step with the sideways
            // swing.
            const float y = b.baseY + 0.4f * std::sin(b.phase * 1.7f + t * b.rate * 2.3f);
            object->GetTransform().SetLocalPosition({x, y, b.distance});
        }
    }
    for (auto& [distance, wait] : respawns_) {
        wait -= dt;
    }
    // Due lanes are collected and removed before anything spawns, because SpawnBalloon calls Drift
    // again. That inner call must not find the same entries still due, nor walk respawns_ while it
    // is being erased from.
    std::vector<float> due;
    std::erase_if(respawns_, [&](const std::pair<float, float>& r) {
        if (r.second > 0.0f) {
            return false;
        }
        due.push_back(r.first);
        return true;
    });
    for (float distance : due) {
        SpawnBalloon(distance);
    }
}

void ArcherGame::Fly(Arrow& arrow, float dt) {
    engine::PhysicsSystem& physics = GetWorld().System<engine::PhysicsSystem>();
    // A 0.02 s frame gives ceil(2.4) = 3 steps of about 0.0067 s. The minimum of 1 avoids dividing
    // by zero when dt is 0.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / FLIGHT_STEP)));
    const float h = dt / static_cast<float>(steps);
    for (int step = 0; step < steps && arrow.flying; ++step) {
        const engine::Vec3 from = arrow.flight.position;
        ArrowFlight next = arrow.flight;
        next.Advance(h);
        engine::Vec3 start = from;
        const engine::Vec3 path = next.position - from;
        const float length = glm::length(path);
        bool stuck = false;
        // A path of almost no length is skipped, as it gives the sweep no direction.
        for (int pops = 0; pops <= MAX_POPS_PER_STEP && length > 1e-6f; ++pops) {
            // Only the rest of this step's path is swept after a pop: with a path of 0.5 and a new
            // start 0.2 along it, 0.3 is left.
            const float left = length - glm::length(start - from);
            const std::optional<engine::RaycastHit> hit = physics.SphereCast(start, ARROW_RADIUS, path, left);
            if (!hit) {
                break;
            }
            if (Balloon* balloon = BalloonOf(hit->collider->GetGameObject())) {
                // Pop erases the record that balloon points to, so the pointer must not be used
                // after this call.
                Pop(*balloon);
                start = hit->point;
                continue;
            }
            // Anything else holds the arrow where its tip struck.
            arrow.flight.position = hit->point;
            arrow.flight.velocity = next.velocity;
            stuck = true;
            break;
        }
        if (stuck) {
            arrow.flying = false;
            // Clearing flying and reporting the landing go together. OnFrame skips arrows that are
            // not flying, so one arrow is not reported twice.
            round_->Landed();
            PlaySound("ArrowThud");
            PlaceArrow(arrow);
            return;
        }
        arrow.flight = next;
        // The distance is measured from the world origin, not from the bow.
        if (arrow.flight.position.y < LOST_BELOW || glm::length(arrow.flight.position) > LOST_BEYOND) {
            arrow.flying = false;
            round_->Landed();
        }
    }
    PlaceArrow(arrow);
}

// The result points into balloons_ and is good only until that vector gains or loses an entry.
ArcherGame::Balloon* ArcherGame::BalloonOf(const engine::GameObject& object) {
    const auto it = std::find_if(balloons_.begin(), balloons_.end(),
                                 [&](const Balloon& b) { return b.object.Get() == &object; });
    return it == balloons_.end() ? nullptr : &*it;
}

void ArcherGame::Pop(Balloon& balloon) {
    engine::GameObject* object = balloon.object.Get();
    if (!object) {
        return;
    }
    round_->Hit(balloon.distance);
    PlaySound("BalloonPop");
    // The colour and position are read while the object still exists, as the burst takes them
    // over.
    const auto* mesh = object->GetComponent<engine::MeshRenderer>();
    Burst(object->GetTransform().Position(), mesh ? mesh->material.color : engine::Color::White());
    // Inactive at once, so the rest of this sweep passes where it was.
    object->SetActive(false);
    GetWorld().Destroy(*object);
    // The distance has to be copied out before the erase below, since balloon is a reference into
    // the vector being changed.
    respawns_.emplace_back(balloon.distance, RESPAWN_SECONDS);
    const engine::GameObject* gone = object;
    std::erase_if(balloons_, [&](const Balloon& b) { return b.object.Get() == gone; });
}

void ArcherGame::Burst(engine::Vec3 centre, engine::Color color) {
    engine::GameObject* parent = range.Get();
    if (!parent) {
        return;
    }
    for (int i = 0; i < SHARDS; ++i) {
        // Ten shards leave 36 degrees apart, by turns rising and falling, so the burst spreads as
        // two rings.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SHARDS;
        const float rise = (i % 2 == 0) ? 0.5f : -0.3f;
        engine::GameObject& object = GetWorld().CreateObject("Shard", &parent->GetTransform());
        AddMesh(object, engine::MeshShape::Sphere, engine::Vec3(0.18f), color);
        object.GetTransform().SetPosition(centre);
        shards_.push_back({engine::Ref<engine::GameObject>(&object),
                           SHARD_SPEED * engine::Vec3(std::cos(angle), rise, std::sin(angle)), SHARD_LIFE});
    }
}

// Shards move in a straight line with no gravity and shrink with their remaining life: at 0.225 s
// left the scale is 0.5. A record whose object is already gone is dropped.
void ArcherGame::FadeShards(float dt) {
    std::erase_if(shards_, [&](Shard& s) {
        s.life -= dt;
        engine::GameObject* object = s.object.Get();
        if (!object) {
            return true;
        }
        if (s.life <= 0.0f) {
            GetWorld().Destroy(*object);
            return true;
        }
        engine::Transform& t = object->GetTransform();
        t.SetPosition(t.Position() + s.velocity * dt);
        t.SetLocalScale(engine::Vec3(s.life / SHARD_LIFE));
        return false;
    });
}

void ArcherGame::PlaceArrow(Arrow& arrow) {
    if (engine::GameObject* object = arrow.object.Get()) {
        object->GetTransform().SetPositionAndRotation(arrow.flight.position,
                                                      engine::LookRotation(arrow.flight.Heading()));
    }
}

// Landed and lost arrows are included, since nothing here removes them from arrows_.
std::vector<engine::Vec3> ArcherGame::ArrowPositions() const {
    std::vector<engine::Vec3> positions;
    for (const Arrow& arrow : arrows_) {
        positions.push_back(arrow.flight.position);
    }
    return positions;
}

// Balloons whose object is gone are left out. The pointers are bare, so callers should not keep
// them across frames.
std::vector<std::pair<engine::GameObject*, float>> ArcherGame::Balloons() const {
    std::vector<std::pair<engine::GameObject*, float>> balloons;
    for (const Balloon& b : balloons_) {
        if (engine::GameObject* object = b.object.Get()) {
            balloons.emplace_back(object, b.distance);
        }
    }
    return balloons;
}

void ArcherGame::ShowWind() {
    const engine::Vec3 wind = round_->Wind();
    const float speed = glm::length(wind);
    if (engine::GameObject* pivot = flag.Get()) {
        // The cloth streams downwind, longer in a stronger wind, and flutters.
        const float heading = speed > 1e-3f ? glm::degrees(std::atan2(wind.x, wind.z)) : 0.0f;
        // The flutter swings up to 6 degrees either way and quickens with the wind.
        const float flutter = 6.0f * std::sin(static_cast<float>(clock_) * (4.0f + 2.0f * speed));
        pivot->GetTransform().SetLocalEulerAngles({0.0f, heading + flutter, 0.0f});
        // The floor of 0.001 keeps the division below valid when the maximum wind is set to 0.
        const auto top = static_cast<float>(std::max(BalloonSettings::Instance().archerMaxWind, 1e-3));
        // With a maximum of 4, a wind of 2 gives half length, while a wind of 1 gives 0.25 and is
        // raised to 0.35 so the cloth stays visible.
        const float share = std::max(FLAG_MIN_LENGTH, std::min(speed / top, 1.0f));
        pivot->GetTransform().SetLocalScale({1.0f, 1.0f, share});
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(speed));
    ShowCaption(windText, text);
}

void ArcherGame::ShowState() {
    ShowCaption(arrowsText, std::to_string(round_->ArrowsLeft()));
    ShowCaption(scoreText, std::to_string(round_->Score()));
    if (engine::Image* bar = drawBar.Get()) {
        bar->SetFillAmount(draw_);
    }
}

void ArcherGame::FinishIfOver() {
    // TakeFinish is the gate: FinishRound is called only when it returns true, and any draw in
    // progress is dropped first.
    if (round_ && round_->TakeFinish()) {
        drawing_ = false;
        draw_ = 0.0f;
        FinishRound(MODE_KEY, round_->Score());
    }
}

// Ends the round early and asks for the results at once, without the delay OnFrame applies.
// Without a round it does nothing.
void ArcherGame::StopRound() {
    if (round_) {
        round_->End();
        FinishIfOver();
    }
}
