#pragma once

#include "engine/core/MulticastEvent.h"
#include "engine/data/ActionList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between a minimum and a maximum, dragged along the widget from left (minimum) to right. Every
// change through SetValue (or a drag) runs the designer's action list and then the code listeners with the
// new value; setting the value it already has runs nothing. Values are clamped into the range and rounded
// when the slider takes whole numbers only.
class Slider : public Selectable {
public:
    static void Reflect();

    ActionList onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    // For showing a stored value without running the handlers.
    void SetValueWithoutNotify(float value) { value_ = Constrain(value); }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    // A reversed range is put the right way round; the value is moved into the new range (and notifies).
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return wholeNumbers_; }
    // Where the value sits in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    ListenerId AddListener(std::function<void(float)> listener) {
        return listeners_.Subscribe(std::move(listener));
    }
    bool RemoveListener(ListenerId id) { return listeners_.Unsubscribe(id); }

protected:
    void OnCreate() override;

private:
    float Constrain(float value) const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    MulticastEvent<void(float)> listeners_;
};

} // namespace engine
