#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class World;

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { NextFrame, GameTime, RealTime, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> condition;
};

// A timed sequence: a coroutine owned by a component and resumed by the World once per frame.
//
//   Sequence Blink() { for (;;) { light.SetActive(!light.ActiveSelf()); co_await WaitSeconds{0.5}; } }
//   handle = StartSequence(Blink());
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        World* world = nullptr;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// The live state of a started sequence, shared by the scheduler and the handles.
struct SequenceState {
    Sequence::Handle coroutine;
    Component* owner = nullptr;
    bool running = false;
    bool finished = false;
};

// Names a started sequence so its owner can stop it. Empty once the sequence has ended or been stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    const std::weak_ptr<SequenceState>& State() const { return state_; }
    void Reset() { state_.reset(); }

private:
    std::weak_ptr<SequenceState> state_;
};

// Awaitables. Each is a plain value: a wait made once can be awaited any number of times.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Game seconds: scaled by the time scale, frozen while it is 0.
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Real seconds: ignore the time scale.
struct WaitRealSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame; the sequence goes on in the first frame the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
