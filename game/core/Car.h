#pragma once

#include "engine/data/Picture.h"

#include <cstdint>
#include <string>

// One vehicle: what it is, what it cost and what has happened to it since. A value: every list, stand and
// placed model keeps its own copy, and lists find records by field-by-field equality.
//
// The two model fields name object templates. They are kept as plain names because the settings asset is
// read before any template exists; the code that places a model looks the template up by this name.
struct Car {
    static void Reflect();

    std::string carName;
    engine::Picture carIcon;
    std::string carPrefab;
    std::string playerCarPrefab;
    int32_t carPrice = 0;
    int32_t carRating = 0;
    bool isUsedCar = false;
    bool isMaintained = false;
    int32_t usedDepreciation = 0;
    int32_t carMaintainaceCost = 0;
    int32_t increasedWithMaintainace = 0;
    int32_t tyreNumber = 0;

    // Prices in whole cash units; divisions truncate toward zero. A result beyond the 32-bit range is held
    // at its end instead of wrapping into a price of the wrong sign.
    int32_t UsedCarPrice() const;
    int32_t CarSellMinimumPrice() const;
    int32_t CarSellMaximumPrice() const;
    int32_t UsedCarSellMinimumPrice() const;
    int32_t UsedCarSellMaximumPrice() const;

    friend bool operator==(const Car&, const Car&) = default;
};
