#include "game/balloons/BubbleGame.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DelegatesManager.h"
#include "game/frontend/CoinBalance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr engine::Color PALETTE[] = {
    {0.90f, 0.12f, 0.15f, 1.0f}, {1.00f, 0.50f, 0.05f, 1.0f}, {0.98f, 0.82f, 0.10f, 1.0f},
    {0.20f, 0.72f, 0.25f, 1.0f}, {0.15f, 0.45f, 0.95f, 1.0f}, {0.60f, 0.25f, 0.85f, 1.0f},
    {1.00f, 0.40f, 0.70f, 1.0f},
};
constexpr float RADII[] = {58.0f, 74.0f, 92.0f};
constexpr float MIN_RISE = 110.0f;
constexpr float MAX_RISE = 170.0f;
constexpr float SWAY = 28.0f;
constexpr float SWAY_RATE = 1.4f;
// The disc glyph fills about this share of its font size.
constexpr float DISC_PER_FONT_SIZE = 0.78f;
constexpr int SPARKS = 10;
constexpr float SPARK_SPEED = 320.0f;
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
    rect->anchorMin = rect->anchorMax = engine::Vec2(0.0f);
    rect->sizeDelta = size;
    return object;
}

engine::Text& AddText(engine::GameObject& object, std::string text, float fontSize, engine::Color color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return *label;
}

void Place(engine::GameObject& object, engine::Vec2 centre) {
    object.GetComponent<engine::RectTransform>()->anchoredPosition = centre;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* label = text.Get()) {
        label->text = std::move(value);
    }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

std::string ModeTitle(BalloonMode mode, const BalloonSettings& settings) {
    switch (mode) {
    case BalloonMode::Numbers:
        return "Pop 1 to " + std::to_string(settings.numbersTo) + " in order";
    case BalloonMode::Letters:
        return "Pop A to Z in order";
    case BalloonMode::Challenge:
        return "Challenge: pop the target";
    case BalloonMode::Free:
        break;
    }
    return "Free play";
}

} // namespace

void BubbleGame::Reflect() {
    using engine::FIELD_RUNTIME;
    engine::Reflection::Instance()
        .Register<BubbleGame>("BubbleGame")
        .Field("field", &BubbleGame::field)
        .Field("modeText", &BubbleGame::modeText)
        .Field("scoreText", &BubbleGame::scoreText)
        .Field("livesText", &BubbleGame::livesText)
        .Field("wantedText", &BubbleGame::wantedText)
        .Field("timerText", &BubbleGame::timerText)
        .Field("pauseButton", &BubbleGame::pauseButton)
        .Field("pausePanel", &BubbleGame::pausePanel)
        .Field("resultsPanel", &BubbleGame::resultsPanel)
        .Field("resultScoreText", &BubbleGame::resultScoreText)
        .Field("resultBestText", &BubbleGame::resultBestText)
        .Field("resultCoinsText", &BubbleGame::resultCoinsText)
        .Field("spawnInterval", &BubbleGame::spawnInterval)
        .Field("maxBalloons", &BubbleGame::maxBalloons)
        .Operation("Pause", &BubbleGame::Pause)
        .Operation("Resume", &BubbleGame::Resume)
        .Operation("EndRound", &BubbleGame::EndRound)
        .Operation("BackToMenu", &BubbleGame::BackToMenu)
        .Operation("PlayAgain", &BubbleGame::PlayAgain);
}

void BubbleGame::OnFirstFrame() {
    // Whoever starts a scene puts the stored volumes on its sources.
    DelegatesManager::OnAdjustVolume();
    StartRound();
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
    round_ = std::make_unique<BalloonRound>(*mode, settings, GetWorld().GetRandom());
    SetText(modeText, ModeTitle(*mode, settings));
    Show(pausePanel, false);
    Show(resultsPanel, false);
    Show(pauseButton, true);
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
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return engine::RectTransform::REFERENCE_SIZE;
    }
    return engine::RectTransform::CanvasSize(screen);
}

void BubbleGame::OnFrame() {
    if (!round_ || paused_ || round_->Over()) {
        return;
    }
    const auto dt = static_cast<float>(GetWorld().GetTime().deltaTime);
    round_->Advance(dt);
    swayClock_ += dt;
    wrongFlash_ = std::max(wrongFlash_ - dt, 0.0f);
    untilSpawn_ -= dt * static_cast<float>(round_->SpeedFactor());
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
    std::vector<std::string> showing;
    for (const Balloon& b : balloons_) {
        showing.push_back(b.label);
    }
    Balloon balloon;
    balloon.label = round_->NextLabel(showing);
    balloon.color = PALETTE[random.Range(0, static_cast<int>(std::size(PALETTE)))];
    balloon.radius = RADII[random.Range(0, static_cast<int>(std::size(RADII)))];
    balloon.speed = random.Range(MIN_RISE, MAX_RISE);
    balloon.phase = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const engine::Vec2 size = FieldSize();
    const float margin = balloon.radius + SWAY;
    balloon.baseX = random.Range(margin, std::max(size.x - margin, margin));
    balloon.y = size.y + balloon.radius;

    const float side = balloon.radius * 2.0f;
    engine::GameObject& object =
        AddWidget(GetWorld(), "Balloon" + std::to_string(++serial_), parent->GetTransform(), {side, side});
    // The press area is the balloon's square; an invisible image catches the pointer for the button.
    object.AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0.0f);
    auto* button = object.AddComponent<engine::Button>();
    button->AddListener(
        [self = engine::Ref<BubbleGame>(this), target = engine::Ref<engine::GameObject>(&object)] {
            if (BubbleGame* game = self.Get()) {
                game->OnBalloonPressed(target.Get());
            }
        });
    engine::GameObject& string = AddWidget(GetWorld(), "String", object.GetTransform(), {3.0f, side * 0.6f});
    Place(string, {balloon.radius, side + side * 0.25f});
    auto* line = string.AddComponent<engine::Image>();
    line->color = {0.9f, 0.9f, 0.9f, 0.8f};
    line->raycastTarget = false;
    engine::GameObject& body =
        AddWidget(GetWorld(), "Body", object.GetTransform(), {side * 1.6f, side * 1.6f});
    Place(body, {balloon.radius, balloon.radius});
    AddText(body, DISC, side / DISC_PER_FONT_SIZE, balloon.color);
    engine::GameObject& mark = AddWidget(GetWorld(), "Mark", object.GetTransform(), {side, side});
    Place(mark, {balloon.radius, balloon.radius});
    // A dark mark reads better than a white one on the light balloons.
    const float luma = 0.299f * balloon.color.r + 0.587f * balloon.color.g + 0.114f * balloon.color.b;
    AddText(mark, balloon.label, balloon.radius * 0.9f,
            luma > LIGHT_BALLOON_LUMA ? MARK_ON_LIGHT : engine::Color::White());
    balloon.object = engine::Ref<engine::GameObject>(&object);
    balloons_.push_back(std::move(balloon));
    Rise(0.0f);
}

void BubbleGame::Rise(float dt) {
    const float factor = static_cast<float>(round_->SpeedFactor());
    for (Balloon& b : balloons_) {
        b.y -= b.speed * factor * dt;
        if (engine::GameObject* object = b.object.Get()) {
            const float x = b.baseX + SWAY * std::sin(b.phase + static_cast<float>(swayClock_) * SWAY_RATE);
            Place(*object, {x, b.y});
        }
    }
    // One that has floated off the top goes without a sound: it was missed, not popped.
    std::erase_if(balloons_, [&](const Balloon& b) {
        engine::GameObject* object = b.object.Get();
        const bool gone = !object || b.y < -b.radius * 2.5f;
        if (gone && object) {
            GetWorld().Destroy(*object);
        }
        return gone;
    });
}

void BubbleGame::OnBalloonPressed(engine::GameObject* object) {
    if (!object || !round_ || paused_ || round_->Over()) {
        return;
    }
    const auto it = std::find_if(balloons_.begin(), balloons_.end(),
                                 [&](const Balloon& b) { return b.object.Get() == object; });
    if (it == balloons_.end()) {
        return;
    }
    const BalloonRound::Outcome outcome = round_->Pop(it->label);
    if (outcome == BalloonRound::Outcome::Wrong) {
        wrongFlash_ = WRONG_FLASH;
    }
    if (auto* source = GetGameObject().GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(engine::AudioClipLibrary::Find("BalloonPop"));
    }
    const engine::Vec2 centre = object->GetComponent<engine::RectTransform>()->anchoredPosition;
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
            text->color.a = s.life / SPARK_LIFE;
        }
        return false;
    });
}

void BubbleGame::ShowState() {
    if (!round_) {
        return;
    }
    SetText(scoreText, "Score " + std::to_string(round_->Score()));
    std::string hearts;
    for (int i = 0; i < round_->Lives(); ++i) {
        hearts += "\u2665";
    }
    SetText(livesText, "Lives " + hearts);
    SetText(timerText, std::to_string(static_cast<int>(std::ceil(round_->SecondsLeft()))) + " s");
    const std::string wanted = round_->Wanted();
    SetText(wantedText, wanted.empty() ? std::string() : "Pop " + wanted);
    if (engine::Text* text = wantedText.Get()) {
        text->color = wrongFlash_ > 0.0f ? WRONG_COLOR : WANTED_COLOR;
    }
}

void BubbleGame::FinishIfOver() {
    if (!round_ || !round_->TakeFinish()) {
        return;
    }
    engine::PreferenceStore& store = engine::Preferences::Current();
    const std::string bestKey = std::string(BEST_KEY_PREFIX) + BalloonModeKey(round_->Mode());
    const int32_t previous = store.GetInt(bestKey, 0);
    const int32_t score = round_->Score();
    if (score > previous) {
        store.SetInt(bestKey, score);
    }
    const int32_t coins = BalloonSettings::Instance().CoinsFor(score);
    if (coins > 0) {
        CoinBalance::Win(coins);
    }
    engine::Log().info("Bubble: {} round over, score {}, best {}, {} coins", BalloonModeKey(round_->Mode()),
                       score, std::max(score, previous), coins);
    SetText(resultScoreText, "Score: " + std::to_string(score));
    SetText(resultBestText,
            score > previous ? "New best: " + std::to_string(score) : "Best: " + std::to_string(previous));
    SetText(resultCoinsText, "Coins: +" + std::to_string(coins));
    Show(pausePanel, false);
    Show(pauseButton, false);
    Show(resultsPanel, true);
}

void BubbleGame::Pause() {
    if (!round_ || round_->Over()) {
        return;
    }
    paused_ = true;
    Show(pausePanel, true);
}

void BubbleGame::Resume() {
    paused_ = false;
    Show(pausePanel, false);
}

void BubbleGame::EndRound() {
    if (!round_) {
        return;
    }
    paused_ = false;
    round_->End();
    FinishIfOver();
}

void BubbleGame::BackToMenu() {
    GetWorld().System<engine::SceneManager>().LoadScene(MENU_BUILD_INDEX);
}

void BubbleGame::PlayAgain() {
    GetWorld().System<engine::SceneManager>().LoadScene(
        GetWorld().System<engine::SceneManager>().ActiveSceneName());
}
