#pragma once

#include "engine/data/Picture.h"

#include <cstdint>
#include <string>

// A guard that can be hired; the salary is charged each time the player goes to sleep while hired.
struct SecurityGuard {
    static void Reflect();

    std::string guardName;
    engine::Picture guardIcon;
    int32_t guardSalary = 0;

    friend bool operator==(const SecurityGuard&, const SecurityGuard&) = default;
};
