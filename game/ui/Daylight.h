#pragma once

#include "engine/core/Color.h"

// The light of one moment of the working day: where the sun stands, its colour and strength, the light that
// reaches every surface, the sky, and how brightly the street lamps burn. The sun rises before opening,
// stands highest early in the afternoon and sets shortly before closing, so the last hour is dusk and the
// night that follows keeps the light of closing time.
struct Daylight {
    // Degrees over the horizon; below 0 once the sun has set.
    float elevation = 0.0f;
    // The sun's heading about the vertical, in degrees: from the east in the morning to the west at dusk.
    float heading = 0.0f;
    engine::Color sun;
    float intensity = 0.0f;
    engine::Color ambient;
    engine::Color sky;
    engine::Color horizon;
    // 0 off, 1 fully lit.
    float lampLevel = 0.0f;

    // dayShare: 0 at the opening hour, 1 at closing time and through the night; clamped to that range.
    static Daylight At(double dayShare);
};
