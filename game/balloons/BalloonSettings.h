#pragma once

#include <cstdint>
#include <string>

// The balloon games' tuning and pay: read from settings/Balloons.json on first use. A value that is missing,
// not a number or out of its range is logged and keeps its default, so a damaged file never stops a round.
struct BalloonSettings {
    static constexpr const char* FILE = "settings/Balloons.json";

    int32_t lives = 3;
    // The numbers mode counts 1 to this.
    int32_t numbersTo = 20;
    double challengeSeconds = 60.0;
    int32_t challengePoints = 10;
    int32_t challengePenalty = 5;
    // Each point of challenge score makes balloons rise this share faster, up to the top factor.
    double challengeSpeedPerPoint = 0.004;
    double challengeTopSpeed = 2.0;
    // Coins paid at a round's end: score times the rate, never above the cap.
    int32_t coinsPerPoint = 1;
    int32_t coinsCapPerRound = 50;

    // The archer's range: arrows a round, the arrow's speed from no draw to a full one, the seconds a full
    // draw takes, the wind's top speed, how hard wind pushes an arrow (metres per second squared for each
    // metre per second of wind) and the points for a balloon, per metre of its distance.
    int32_t archerArrows = 10;
    double archerMinSpeed = 12.0;
    double archerMaxSpeed = 42.0;
    double archerFullDrawSeconds = 1.2;
    double archerMaxWind = 3.0;
    double archerWindPush = 0.5;
    double archerPointsPerMetre = 0.25;

    int32_t CoinsFor(int32_t score) const;

    static const BalloonSettings& Instance();
    static BalloonSettings Load(const std::string& relativePath);
};
