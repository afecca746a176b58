#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Tweens and callbacks placed on one timeline. Tweens are added in the frame they are made, before either
// they or the sequence have run; a tween in a sequence is played, looped and killed by it alone. The
// sequence's own ease is not applied to its tweens.
//
//   TweenSequence& fade = tweens.NewSequence();
//   fade.Append(tweens.ColorTo(&fader, get, set, covered, 0.5)).Append(tweens.ColorTo(&fader, get, set,
//   clear, 1)); fade.OnComplete([&] { fader.SetActive(false); });
class TweenSequence final : public Tween {
public:
    TweenSequence() = default;

    // At the end of everything added so far.
    TweenSequence& Append(Tween& tween);
    // Starting together with the tween added last.
    TweenSequence& Join(Tween& tween);
    TweenSequence& Insert(double at, Tween& tween);
    TweenSequence& AppendInterval(double seconds);
    // Moves everything added so far later by seconds.
    TweenSequence& PrependInterval(double seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(double at, std::function<void()> callback);

    double Duration() const override { return duration_; }

protected:
    // Forwards, tweens move in start order and then the callbacks passed run in time order; backwards (a yoyo
    // cycle or a restart), tweens rewind in reverse order and no callback runs.
    void Seek(double cycleTime) override;

private:
    struct Item {
        std::shared_ptr<Tween> tween;
        double at = 0.0;
    };
    struct Callback {
        std::function<void()> callback;
        double at = 0.0;
    };

    bool Accepts(const Tween& tween, const char* operation) const;
    bool AcceptsTime(double seconds, const char* operation) const;
    void Place(Tween& tween, double at);

    std::vector<Item> items_;
    std::vector<Callback> callbacks_;
    double duration_ = 0.0;
    double lastStart_ = 0.0;
    double head_ = 0.0;
    size_t nextCallback_ = 0;
};

} // namespace engine
