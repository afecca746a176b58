#pragma once

#include "engine/data/Picture.h"

#include <cstdint>
#include <string>

// What a guard does on duty, each value within the band a person can manage.
struct GuardAbilities {
    // Metres per second while chasing a thief and running back to the post.
    float runSpeed = 6.0f;
    // How near, in metres, a thief must come to be noticed.
    float sightRange = 3.0f;
    // Seconds between two strikes at a caught thief.
    float strikeInterval = 2.0f;
};

// A guard that can be hired; the salary is charged each time the player goes to sleep while hired.
struct SecurityGuard {
    static void Reflect();

    std::string guardName;
    engine::Picture guardIcon;
    int32_t guardSalary = 0;
    float guardRunSpeed = 6.0f;
    float guardSightRange = 3.0f;
    float guardStrikeInterval = 2.0f;

    // The guard's fields as it works: a value outside its band (or not a number) is taken as the band's
    // nearest end, so a mistyped setting cannot freeze a guard or let it see through the whole scene.
    GuardAbilities Abilities() const;
    // One short line for the guard's row: how fast it runs, how far it sees, how often it strikes.
    std::string AbilitiesText() const;

    friend bool operator==(const SecurityGuard&, const SecurityGuard&) = default;
};
