#pragma once

#include "app/showroom/AutopilotPolicy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ScriptDriver;
class World;
} // namespace engine

// One played day, from the books.
struct SimulatedDay {
    int32_t day = 0;
    int64_t cash = 0;
    int32_t sales = 0;
    int32_t refused = 0;
    int32_t thefts = 0;
    int64_t income = 0;
    int64_t expenses = 0;
    int64_t wages = 0;
    int64_t bills = 0;
    int64_t runningCosts = 0;

    int64_t Profit() const { return income - expenses; }
};

// Plays the loaded dealership as a player would, through the script lines a player's presses map to: stocks
// the empty stands at the policy's markup, opens the showroom, answers offers by the policy's lowest share,
// hires a guard after the policy's thefts, goes to bed at nightfall, wakes and pays the bill.
class Autopilot {
public:
    // Longest a day may take before the run is called stuck (the scene's day is 360 game seconds).
    static constexpr double MAX_DAY_SECONDS = 1200.0;

    Autopilot(engine::World& world, engine::ScriptDriver& driver, AutopilotPolicy policy);

    // From the morning until the player has slept; nothing, with the reason, when the scene would not play.
    std::optional<SimulatedDay> PlayDay(std::string& error);

private:
    bool Do(const std::vector<std::string>& lines, std::string& error);
    bool Shown(const std::string& path) const;
    bool Morning(std::string& error);
    bool StockEmptyStands(std::string& error);
    bool AnswerOffers(std::string& error);
    bool HireGuardIfDue(std::string& error);
    bool Sleep(std::string& error);

    engine::World& world_;
    engine::ScriptDriver& driver_;
    AutopilotPolicy policy_;
    size_t nextBike_ = 0;
};
