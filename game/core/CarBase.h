#pragma once

#include "engine/data/Picture.h"

#include <cstdint>
#include <string>

// A display stand type the player can place. The two prefab fields name object templates (see Car).
struct CarBase {
    static void Reflect();

    std::string baseName;
    engine::Picture baseIcon;
    std::string baseGhostPrefab;
    std::string baseOrignalPrefab;
    int32_t basePrice = 0;

    friend bool operator==(const CarBase&, const CarBase&) = default;
};
