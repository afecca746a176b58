#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace engine {

class TweenSequence;
class TweenSystem;

enum class LoopType {
    Restart,
    // Every second cycle plays backwards.
    Yoyo,
};

// Something that changes over game time: a value tween or a sequence of tweens. The TweenSystem makes it and
// plays it from the frame it is made, so configure it in that frame.
//
// Its clock runs from 0, when it is played, through its delay and then through its loops, each one cycle
// (Duration()) long. A played tween is complete when the clock reaches the end; it is then dropped, and so is
// a killed one. A tween whose owner is destroyed is killed without completing.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr int INFINITE_LOOPS = -1;
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;
    // Frame times add up in binary fractions; a clock this close to a point in time has reached it.
    static constexpr double TIME_EPSILON = 1e-9;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds before the first cycle; negative values are refused.
    Tween& SetDelay(double seconds);
    // Number of cycles (at least 1), or INFINITE_LOOPS.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs when the clock reaches the end; inside a sequence, every time the sequence plays through it.
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetOwner(GameObject& owner);

    Ease GetEase() const { return ease_; }
    double Delay() const { return delay_; }
    int Loops() const { return loops_; }
    // One cycle, in seconds.
    virtual double Duration() const = 0;
    // Delay and every loop; infinite for endless loops.
    double TotalDuration() const;
    // Seconds since it was played (or since its sequence reached it), at most TotalDuration().
    double Elapsed() const { return clock_; }
    bool IsComplete() const { return complete_; }
    // Neither complete nor killed, nor inside a sequence that is.
    bool IsActive() const;
    bool IsNested() const { return parent_ != nullptr; }

protected:
    Tween() = default;
    // The first time the clock passes the delay: value tweens take their start value here.
    virtual void OnStart() {}
    // Brings the tween to cycleTime seconds into a cycle, forwards or backwards from where it is.
    virtual void Seek(double cycleTime) = 0;
    // The eased fraction of a cycle at cycleTime.
    float Eased(double cycleTime) const;
    // Killed, its owner destroyed, or inside a sequence that is.
    bool Dead() const;

private:
    friend class TweenHandle;
    friend class TweenSequence;
    friend class TweenSystem;

    // Moves the clock to t seconds since play, clamped to the tween's length; a move past the end completes
    // it.
    void MoveTo(double t);
    void Kill(bool complete);
    // Completion on request: straight to the end, with every callback on the way; an endless tween ends its
    // current cycle.
    void FastForward();
    double CycleTimeOf(int loop, double within) const;
    const Tween& Root() const;

    Ease ease_ = DEFAULT_EASE;
    double delay_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::function<void()> onComplete_;
    bool hasOwner_ = false;
    Ref<GameObject> owner_;

    Tween* parent_ = nullptr;
    double playedAt_ = 0.0;
    double clock_ = 0.0;
    int loop_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool complete_ = false;
    bool killed_ = false;
    // Set while the system moves it, so that completing it from its own callback waits for the move to end.
    bool busy_ = false;
    bool finishRequested_ = false;
};

} // namespace engine
