/*
 * Keeps a value inside a range and tells its handlers when it changes. Direct, normalized and
 * range changes all end in SetValue, which passes the value through Constrain and compares it with
 * the stored one.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Reflect() {
    Reflection::Instance()
        .Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float value) const {
    if (std::isnan(value)) {
        // clamp would let NaN through, so it becomes the minimum.
        return minValue_;
    }
    const float v = std::clamp(value, minValue_, maxValue_);
    // In 0..10, 12.3 is clamped to 10 and, with whole numbers, 3.6 becomes 4.
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    const float v = Constrain(value);
    if (v == value_) {
        return;
    }
    // Stored before the handlers run, so they read the new value, and one that sets it again stops
    // at the test above.
    value_ = v;
    onValueChanged.Invoke();
    listeners_.Raise(value_);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
        Log().warn("'{}': slider range {}..{} refused; it stays {}..{}", GetGameObject().Path(), minValue,
                   maxValue, minValue_, maxValue_);
        return;
    }
    // A range of 10..2 becomes 2..10; clamp needs its bounds in this order.
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    SetValue(value_);
}

float Slider::NormalizedValue() const {
    const float span = maxValue_ - minValue_;
    // In 0..10 a value of 2.5 gives 0.25; the test avoids dividing by zero when both ends meet.
    return span > 0.0f ? (value_ - minValue_) / span : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::OnCreate() {
    Selectable::OnCreate();
    const std::string path = GetGameObject().Path();
    // The range is put right before the value, because Constrain relies on it.
    if (!std::isfinite(minValue_) || !std::isfinite(maxValue_)) {
        Log().warn("'{}': slider range {}..{} is not a pair of numbers; 0..1 instead", path, minValue_,
                   maxValue_);
        minValue_ = 0.0f;
        maxValue_ = 1.0f;
    } else if (minValue_ > maxValue_) {
        Log().warn("'{}': slider minimum {} is above its maximum {}; swapped", path, minValue_, maxValue_);
        std::swap(minValue_, maxValue_);
    }
    if (Constrain(value_) != value_) {
        Log().warn("'{}': slider value {} is outside {}..{}; moved into it", path, value_, minValue_,
                   maxValue_);
        // Assigned directly, so no handler runs during creation. A NaN value also gets here, since
        // it equals nothing.
        value_ = Constrain(value_);
    }
}

} // namespace engine
