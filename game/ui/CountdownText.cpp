/*
 * Rewrites the label on activation and on each frame from the timer's remaining seconds; without a
 * timer or a Text the label is left untouched.
 */
#include "game/ui/CountdownText.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/util/AutoDisable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void CountdownText::Reflect() {
    engine::Reflection::Instance()
        .Register<CountdownText>("CountdownText")
        .Field("timer", &CountdownText::timer)
        .Field("pattern", &CountdownText::pattern);
}

std::string CountdownText::Fill(const std::string& pattern, double seconds) {
    // Only the first "{}" is replaced, and a pattern without one is shown unchanged.
    const size_t mark = pattern.find("{}");
    if (mark == std::string::npos) {
        return pattern;
    }
    char number[32];
    // For 1.42 seconds, 14.2 rounds up to 15 and prints "1.5"; negative time prints "0.0".
    std::snprintf(number, sizeof number, "%.1f", std::ceil(std::max(0.0, seconds) * 10.0) / 10.0);
    return pattern.substr(0, mark) + number + pattern.substr(mark + 2);
}

void CountdownText::Show() {
    const Utilities::AutoDisable* running = timer.Get();
    if (auto* label = GetGameObject().GetComponent<engine::Text>(); label && running) {
        label->text = Fill(pattern, running->SecondsLeft());
    }
}
