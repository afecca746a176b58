/*
 * Pairs a name with an ordered list of object references; equality compares both, so tyre order
 * counts.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

// A named set of tyre objects.
struct TyreData {
    static void Reflect();

    std::string name;
    std::vector<engine::Ref<engine::GameObject>> tyres;

    friend bool operator==(const TyreData&, const TyreData&) = default;
};
