/*
 * Runs the rising-balloon game on screen while BalloonRound keeps the rules. StartRound picks the
 * mode and builds the round; OnFrame then advances the clock, spawns, moves and removes balloons,
 * fades sparks and refreshes the texts. Taps come in separately, through each balloon's button, to
 * OnBalloonPressed. Both paths end in FinishIfOver, where the round's TakeFinish lets the result
 * through once. Positions run downwards from the field's top left, so a rising balloon's y falls.
 */
#include "game/balloons/BubbleGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balloons/BalloonCaption.h"
#include "game/balloons/BalloonPalette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float RADII[] = {58.0f, 74.0f, 92.0f};
// Rise speeds are in field units per second, before the round's speed factor: at a factor of 2 the
// fastest balloon climbs 340 a second.
constexpr float MIN_RISE = 110.0f;
constexpr float MAX_RISE = 170.0f;
constexpr float SWAY = 28.0f;
constexpr float SWAY_RATE = 1.4f;
// The disc glyph fills about this share of its font size.
constexpr float DISC_PER_FONT_SIZE = 0.78f;
constexpr int SPARKS = 10;
constexpr float SPARK_SPEED = 320.0f;
// In seconds. At 320 units a second a spark travels about 128 units before it is gone.
constexpr float SPARK_LIFE = 0.4f;
constexpr float SPARK_SIZE = 34.0f;
constexpr float WRONG_FLASH = 0.6f;
constexpr float LIGHT_BALLOON_LUMA = 0.6f;
const engine::Color MARK_ON_LIGHT{0.12f, 0.1f, 0.15f, 1.0f};
const engine::Color WANTED_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color WRONG_COLOR{1.0f, 0.3f, 0.3f, 1.0f};
constexpr const char* DISC = "\u25CF";

engine::GameObject& AddWidget(engine::World& world, const std::string& name, engine::Transform& parent,
                              engine::Vec2 size) {
    engine::GameObject& object = world.CreateObject(name, &parent);
    auto* rect = object.AddComponent<engine::RectTransform>();
    // Both anchors sit on the same corner, so the size is fixed whatever the parent's size, and
    // positions are measured from that corner.
    rect->anchorMin = rect->anchorMax = engine::Vec2(0.0f);
    rect->sizeDelta = size;
    return object;
}

engine::Text& AddText(engine::GameObject& object, std::string text, float fontSize, engine::Color color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    // Texts let the pointer through; otherwise a balloon's disc or mark would take the press meant
    // for the button beneath it.
    label->raycastTarget = false;
    return *label;
}

void Place(engine::GameObject& object, engine::Vec2 centre) {
    object.GetComponent<engine::RectTransform>()->anchoredPosition = centre;
}

} // namespace

void BubbleGame::Reflect() {
    using engine::FIELD_RUNTIME;
    engine::Reflection::Instance()
        .Register<BubbleGame>("BubbleGame")
        .Base<BalloonGame>()
        .Field("field", &BubbleGame::field)
        .Field("modeTitles", &BubbleGame::modeTitles)
        .Field("scoreText", &BubbleGame::scoreText)
        .Field("livesText", &BubbleGame::livesText)
        .Field("wantedText", &BubbleGame::wantedText)
        .Field("timerText", &BubbleGame::timerText)
        .Field("spawnInterval", &BubbleGame::spawnInterval)
        .Field("maxBalloons", &BubbleGame::maxBalloons);
}

void BubbleGame::StartRound() {
    const engine::PreferenceStore& store = engine::Preferences::Current();
    const std::string key = store.GetString(BALLOON_KEY, "");
    std::optional<BalloonMode> mode = BalloonModeFromKey(key);
    if (!mode) {
        // Opened straight from the command line there is no mode; a mode nobody knows is a fault somewhere.
        if (store.HasKey(BALLOON_KEY)) {
            engine::Log().warn("Bubble: unknown balloon mode '{}' under \"{}\", playing Free", key,
                               BALLOON_KEY);
        } else {
            engine::Log().info("Bubble: no balloon mode under \"{}\", playing Free", BALLOON_KEY);
        }
        mode = BalloonMode::Free;
    }
    const BalloonSettings& settings = BalloonSettings::Instance();
    // The round has to exist before ShowState below, which reads the score, lives and clock from
    // it.
    round_ = std::make_unique<BalloonRound>(*mode, settings, GetWorld().GetRandom());
    ShowPlaying();
    if (engine::GameObject* titles = modeTitles.Get()) {
        for (engine::Transform* child : titles->GetTransform().Children()) {
            engine::GameObject& title = child->GetGameObject();
            // A title is matched by its object's name, so that name must equal the mode's key
            // exactly or the title stays hidden.
            title.SetActive(title.Name() == BalloonModeKey(*mode));
        }
        // Only the numbers' title has a value: how far they count.
        if (engine::Transform* numbers = titles->GetTransform().Find(BalloonModeKey(BalloonMode::Numbers))) {
            ShowCaption(engine::Ref<engine::Text>(numbers->GetGameObject().GetComponent<engine::Text>()),
                        std::to_string(settings.numbersTo));
        }
    }
    if (engine::Text* lives = livesText.Get()) {
        lives->GetGameObject().SetActive(*mode == BalloonMode::Numbers || *mode == BalloonMode::Letters);
    }
    if (engine::Text* timer = timerText.Get()) {
        timer->GetGameObject().SetActive(*mode == BalloonMode::Challenge);
    }
    ShowState();
}

engine::Vec2 BubbleGame::FieldSize() const {
    const engine::Vec2 screen = GetWorld().System<engine::Input>().ScreenSize();
    // Without a usable screen size the reference size stands in, so spawning still has a field to
    // work with.
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return engine::RectTransform::REFERENCE_SIZE;
    }
    return engine::RectTransform::CanvasSize(screen);
}

void BubbleGame::OnFrame() {
    // Nothing moves while paused or after the end: the clock, the sway and the sparks all stop
    // where they are.
    if (!round_ || Paused() || round_->Over()) {
        return;
    }
    const auto dt = static_cast<float>(GetWorld().GetTime().deltaTime);
    round_->Advance(dt);
    swayClock_ += dt;
    wrongFlash_ = std::max(wrongFlash_ - dt, 0.0f);
    // The countdown runs faster with the speed factor: at 1.5 the default 0.9 seconds pass in 0.6,
    // which keeps the spacing between balloons about even. It starts at zero, so the first frame
    // spawns one.
    untilSpawn_ -= dt * static_cast<float>(round_->SpeedFactor());
    // While the field is full the countdown keeps running below zero, so a freed place is filled
    // on the next frame. Setting it to the interval afterwards drops that debt and prevents a rush
    // of balloons.
    if (untilSpawn_ <= 0.0f && static_cast<int>(balloons_.size()) < maxBalloons) {
        Spawn();
        untilSpawn_ = spawnInterval;
    }
    Rise(dt);
    FadeSparks(dt);
    ShowState();
    FinishIfOver();
}

void BubbleGame::Spawn() {
    engine::GameObject* parent = field.Get();
    if (!parent) {
        return;
    }
    engine::Random& random = GetWorld().GetRandom();
    // The labels on screen are gathered before the new balloon joins them, so NextLabel can tell
    // whether the wanted one is already there.
    std::vector<std::string> showing;
    for (const Balloon& b : balloons_) {
        showing.push_back(b.label);
    }
    Balloon balloon;
    balloon.label = round_->NextLabel(showing);
    balloon.color = BALLOON_COLORS[random.Range(0, static_cast<int>(std::size(BALLOON_COLORS)))];
    balloon.radius = RADII[random.Range(0, static_cast<int>(std::size(RADII)))];
    balloon.speed = random.Range(MIN_RISE, MAX_RISE);
    balloon.phase = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const engine::Vec2 size = FieldSize();
    // Leaves room for the full sway on both sides: a radius of 58 gives a margin of 86. The max
    // below keeps the range from turning over on a field narrower than two margins.
    const float margin = balloon.radius + SWAY;
    balloon.baseX = random.Range(margin, std::max(size.x - margin, margin));
    balloon.y = size.y + balloon.radius;

    const float side = balloon.radius * 2.0f;
    engine::GameObject& object =
        AddWidget(GetWorld(), "Balloon" + std::to_string(++serial_), parent->GetTransform(), {side, side});
    // The press area is the balloon's square; an invisible image catches the pointer for the button.
    object.AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0.0f);
    auto* button = object.AddComponent<engine::Button>();
    // The listener holds Refs, not plain pointers, and both are resolved at the press, so a game
    // or balloon that has gone by then is met as null.
    button->AddListener(
        [self = engine::Ref<BubbleGame>(this), target = engine::Ref<engine::GameObject>(&object)] {
            if (BubbleGame* game = self.Get()) {
                game->OnBalloonPressed(target.Get());
            }
        });
    engine::GameObject& string = AddWidget(GetWorld(), "String", object.GetTransform(), {3.0f, side * 0.6f});
    // The string hangs below the disc: it spans 0.9 to 2.1 radii under the balloon's centre.
    Place(string, {balloon.radius, side + side * 0.25f});
    auto* line = string.AddComponent<engine::Image>();
    line->color = {0.9f, 0.9f, 0.9f, 0.8f};
    line->raycastTarget = false;
    engine::GameObject& body =
        AddWidget(GetWorld(), "Body", object.GetTransform(), {side * 1.6f, side * 1.6f});
    Place(body, {balloon.radius, balloon.radius});
    // Dividing by the glyph's share makes the disc as wide as the press area: a side of 116 needs
    // a font size of about 149.
    AddText(body, DISC, side / DISC_PER_FONT_SIZE, balloon.color);
    engine::GameObject& mark = AddWidget(GetWorld(), "Mark", object.GetTransform(), {side, side});
    Place(mark, {balloon.radius, balloon.radius});
    // A dark mark reads better than a white one on the light balloons.
    const float luma = 0.299f * balloon.color.r + 0.587f * balloon.color.g + 0.114f * balloon.color.b;
    AddText(mark, balloon.label, balloon.radius * 0.9f,
            luma > LIGHT_BALLOON_LUMA ? MARK_ON_LIGHT : engine::Color::White());
    balloon.object = engine::Ref<engine::GameObject>(&object);
    balloons_.push_back(std::move(balloon));
    // No time passes here; the call only puts the new balloon at its starting place.
    Rise(0.0f);
}

void BubbleGame::Rise(float dt) {
    const float factor = static_cast<float>(round_->SpeedFactor());
    for (Balloon& b : balloons_) {
        b.y -= b.speed * factor * dt;
        if (engine::GameObject* object = b.object.Get()) {
            // All balloons share one clock and differ by phase, so they don't swing in step. A
            // full swing takes about 4.5 seconds.
            const float x = b.baseX + SWAY * std::sin(b.phase + static_cast<float>(swayClock_) * SWAY_RATE);
            Place(*object, {x, b.y});
        }
    }
    // One that has floated off the top goes without a sound: it was missed, not popped.
    std::erase_if(balloons_, [&](const Balloon& b) {
        engine::GameObject* object = b.object.Get();
        // The centre has to be 2.5 radii above the top edge, past the 2.1 radii the string reaches
        // down, so nothing visible vanishes. An entry whose object is already gone is dropped too.
        const bool gone = !object || b.y < -b.radius * 2.5f;
        if (gone && object) {
            GetWorld().Destroy(*object);
        }
        return gone;
    });
}

void BubbleGame::OnBalloonPressed(engine::GameObject* object) {
    if (!object || !round_ || Paused() || round_->Over()) {
        return;
    }
    // Only a balloon still in the list counts, so a second press on one already popped scores
    // nothing.
    const auto it = std::find_if(balloons_.begin(), balloons_.end(),
                                 [&](const Balloon& b) { return b.object.Get() == object; });
    if (it == balloons_.end()) {
        return;
    }
    // A wrong balloon bursts like a right one; only the flash and the score or lives tell them
    // apart.
    const BalloonRound::Outcome outcome = round_->Pop(it->label);
    if (outcome == BalloonRound::Outcome::Wrong) {
        wrongFlash_ = WRONG_FLASH;
    }
    PlaySound("BalloonPop");
    const engine::Vec2 centre = object->GetComponent<engine::RectTransform>()->anchoredPosition;
    // The position and colour are read before the object is destroyed and the entry erased,
    // because the erase invalidates the iterator.
    Burst(centre, it->color);
    GetWorld().Destroy(*object);
    balloons_.erase(it);
    ShowState();
    FinishIfOver();
}

void BubbleGame::Burst(engine::Vec2 centre, engine::Color color) {
    engine::GameObject* parent = field.Get();
    if (!parent) {
        return;
    }
    for (int i = 0; i < SPARKS; ++i) {
        // Ten sparks leave in an even ring, 36 degrees apart.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SPARKS;
        engine::GameObject& object =
            AddWidget(GetWorld(), "Spark", parent->GetTransform(), {SPARK_SIZE, SPARK_SIZE});
        AddText(object, DISC, SPARK_SIZE, color);
        Spark spark{engine::Ref<engine::GameObject>(&object), centre,
                    SPARK_SPEED * engine::Vec2(std::cos(angle), std::sin(angle)), SPARK_LIFE};
        Place(object, centre);
        sparks_.push_back(spark);
    }
}

void BubbleGame::FadeSparks(float dt) {
    std::erase_if(sparks_, [&](Spark& s) {
        s.life -= dt;
        s.position += s.velocity * dt;
        engine::GameObject* object = s.object.Get();
        if (!object) {
            return true;
        }
        if (s.life <= 0.0f) {
            GetWorld().Destroy(*object);
            return true;
        }
        Place(*object, s.position);
        if (auto* text = object->GetComponent<engine::Text>()) {
            // Opacity follows the life left: with 0.1 of the 0.4 seconds to go, a spark is at a
            // quarter.
            text->color.a = s.life / SPARK_LIFE;
        }
        return false;
    });
}

void BubbleGame::ShowState() {
    if (!round_) {
        return;
    }
    ShowCaption(scoreText, std::to_string(round_->Score()));
    std::string hearts;
    for (int i = 0; i < round_->Lives(); ++i) {
        hearts += "\u2665";
    }
    ShowCaption(livesText, hearts);
    // Rounded up, so the last fraction of a second still shows 1 and 0 appears only when time is
    // out.
    ShowCaption(timerText, std::to_string(static_cast<int>(std::ceil(round_->SecondsLeft()))));
    const std::string wanted = round_->Wanted();
    if (engine::Text* text = wantedText.Get()) {
        // With nothing wanted, as in free play, the whole caption goes, not just its value.
        if (wanted.empty()) {
            text->text.clear();
        } else {
            ShowCaption(wantedText, wanted);
        }
        text->color = wrongFlash_ > 0.0f ? WRONG_COLOR : WANTED_COLOR;
    }
}

void BubbleGame::FinishIfOver() {
    if (round_ && round_->TakeFinish()) {
        FinishRound(BalloonModeKey(round_->Mode()), round_->Score());
    }
}

void BubbleGame::StopRound() {
    if (round_) {
        // End makes the round over in any mode, so the finish goes through at once. If the round
        // was already settled, TakeFinish says no and nothing is paid twice.
        round_->End();
        FinishIfOver();
    }
}
