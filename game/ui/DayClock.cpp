/*
 * Measures the day as game time since activation and turns it into a clock label, a single warning
 * and the ledger's time of day. OnActivate must store the start time and the day number before its
 * Show, which prints day_.
 */
#include "game/ui/DayClock.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/Ledger.h"

#include <algorithm>
#include <string>

void DayClock::Reflect() {
    engine::Reflection::Instance()
        .Register<DayClock>("DayClock")
        .Field("dayLength", &DayClock::dayLength)
        .Field("label", &DayClock::label)
        .Field("warning", &DayClock::warning);
}

std::string DayClock::ClockText(double secondsIntoDay, double length) {
    // A day without length counts as over and reads 20:00. With 360 seconds, 90 give a share of
    // 0.25, or 180 of the 720 minutes: 11:00.
    const double share = length > 0.0 ? std::clamp(secondsIntoDay / length, 0.0, 1.0) : 1.0;
    // The allowance keeps a whole minute reached by summed frame times from reading as the one before.
    const int minutes = static_cast<int>(share * (CLOSING_HOUR - OPENING_HOUR) * 60.0 + 1e-6);
    const int hour = OPENING_HOUR + minutes / 60;
    const int minute = minutes % 60;
    return std::string(hour < 10 ? "0" : "") + std::to_string(hour) + (minute < 10 ? ":0" : ":") +
           std::to_string(minute);
}

double DayClock::DayShare() const {
    const double elapsed = GetWorld().GetTime().time - startedAt_;
    return dayLength > 0.0f ? std::clamp(elapsed / dayLength, 0.0, 1.0) : 1.0;
}

void DayClock::OnActivate() {
    startedAt_ = GetWorld().GetTime().time;
    warned_ = false;
    day_ = Ledger::Day();
    Ledger::SetSecondOfDay(0.0);
    Show(ClockText(0.0, dayLength));
}

void DayClock::OnFrame() {
    const double elapsed = GetWorld().GetTime().time - startedAt_;
    // The ledger gets the raw elapsed time, which is not clamped to dayLength as the label is.
    Ledger::SetSecondOfDay(elapsed);
    // Raised at 300 seconds of a 360 second day; a day shorter than the warning time raises it on
    // the first frame.
    if (!warned_ && elapsed >= dayLength - WARNING_SECONDS) {
        warned_ = true;
        if (engine::GameObject* notice = warning.Get()) {
            notice->SetActive(true);
        }
    }
    Show(ClockText(elapsed, dayLength));
}

void DayClock::OnDeactivate() {
    day_ = Ledger::Day();
    Show("Night");
}

void DayClock::Show(const std::string& time) {
    if (engine::Text* text = label.Get()) {
        text->text = "Day " + std::to_string(day_) + " · " + time;
    }
}
