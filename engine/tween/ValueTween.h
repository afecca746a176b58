#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace detail {
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
// Overshooting curves must not push a channel outside 0..1.
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    auto channel = [t](float x, float y) { return std::clamp(x + (y - x) * t, 0.0f, 1.0f); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}
} // namespace detail

// Drives a value from where it is when the tween starts (after its delay) to an end value, through a getter
// and a setter, so that any component can expose a value without depending on this module.
template <class T> class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, const T& end, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end),
          duration_(duration) {}

    double Duration() const override { return duration_; }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void OnStart() override { start_ = getter_ ? getter_() : end_; }
    void Seek(double cycleTime) override {
        if (setter_) {
            setter_(detail::TweenLerp(start_, end_, Eased(cycleTime)));
        }
    }

private:
    Getter getter_;
    Setter setter_;
    T start_;
    T end_;
    double duration_;
};

} // namespace engine
