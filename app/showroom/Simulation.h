#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct SimulationOptions {
    int days = 7;
    std::string policy;
    int64_t seed = 1;
    std::string csv;
    std::string chart;
    // Empty: a fresh folder of its own, removed afterwards, so the player's save is never touched.
    std::string dataDir;
    double frameTime = 1.0 / 30.0;
};

// `showroom simulate`: plays the shipped dealership headless for that many days with the autopilot, prints
// a line per day (and a progress line on `progress`), and writes the days as CSV and as a chart. The exit
// code: 0, 1 for bad options or files, 2 when the scene would not play.
int RunSimulation(const SimulationOptions& options, std::ostream& out, std::ostream& progress);

// The CSV's header line (without its line end), in the order of the columns.
extern const char* const SIMULATION_CSV_HEADER;
