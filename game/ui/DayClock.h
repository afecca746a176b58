#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The working day's clock, on the object that is active while the day lasts (its AutoDisable brings the night
// `dayLength` game seconds after activation). The HUD label shows the day number and a clock running from
// OPENING_HOUR to CLOSING_HOUR over the day; a minute of game time before night falls the warning is shown
// once. The books are told the time of day for every entry.
class DayClock : public engine::Component {
public:
    static constexpr int OPENING_HOUR = 8;
    static constexpr int CLOSING_HOUR = 20;
    static constexpr double WARNING_SECONDS = 60.0;

    static void Reflect();

    // Game seconds from morning to night; the scene keeps it equal to the AutoDisable's delay.
    float dayLength = 360.0f;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::GameObject> warning;

    // How much of the day has gone, 0 to 1.
    double DayShare() const;

    // "08:00" at the start of the day to "20:00" at its end.
    static std::string ClockText(double secondsIntoDay, double dayLength);

protected:
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void Show(const std::string& time);
    double startedAt_ = 0.0;
    bool warned_ = false;
    // Read from the books when the day starts or ends, not every frame.
    int32_t day_ = 1;
};
