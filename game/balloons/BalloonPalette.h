#pragma once

#include "engine/core/Color.h"

// The balloons' colours in both games.
inline constexpr engine::Color BALLOON_COLORS[] = {
    {0.90f, 0.12f, 0.15f, 1.0f}, {1.00f, 0.50f, 0.05f, 1.0f}, {0.98f, 0.82f, 0.10f, 1.0f},
    {0.20f, 0.72f, 0.25f, 1.0f}, {0.15f, 0.45f, 0.95f, 1.0f}, {0.60f, 0.25f, 0.85f, 1.0f},
    {1.00f, 0.40f, 0.70f, 1.0f},
};
