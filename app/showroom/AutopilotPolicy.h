#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// How the autopilot runs the dealership, read from a small JSON file; every field has a default.
//   {"stock": [{"page": "Sedan", "entry": 0}], "markupPercent": 20, "lowestOfferPercent": 85,
//    "guardAfterThefts": 1, "payBills": true}
struct AutopilotPolicy {
    struct Bike {
        // A page of the stand's bike list: "Sedan", "Luxury" or "Super".
        std::string page = "Sedan";
        int entry = 0;
    };
    // Bikes to put on the stands, taken in turn.
    std::vector<Bike> stock{Bike{}};
    // Asking price over the bike's value (0 to 20, the stand's upper bound).
    int markupPercent = 20;
    // Offers at or above this share of the asking price are accepted, the others refused.
    int lowestOfferPercent = 85;
    // A guard is hired once this many bikes were stolen (0: from the start; -1: never).
    int guardAfterThefts = 1;
    // Pays a due bill in the morning (without it the showroom stays closed once a bill is due).
    bool payBills = true;

    // Nothing with the reason for a file that cannot be read or holds a value out of range.
    static std::optional<AutopilotPolicy> Load(const std::filesystem::path& file, std::string& error);
};
