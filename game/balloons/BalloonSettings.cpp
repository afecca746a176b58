/*
 * Loads the balloon tuning once and turns a score into coins. Load starts from the defaults in the
 * struct and lets ReadNumber replace one field at a time, so a bad entry costs only its own field.
 * Instance keeps the first result for the life of the program, so later edits to the file aren't
 * picked up until the next start.
 */
#include "game/balloons/BalloonSettings.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

#include <algorithm>
#include <optional>

namespace {

template <class T>
void ReadNumber(const engine::Json& json, const std::string& file, const char* key, T min, T max, T& out) {
    if (!json.contains(key)) {
        engine::Log().error("{}: {}: missing, keeping {}", file, key, out);
        return;
    }
    const engine::Json& value = json[key];
    // The type is tested first, so a text value is never read as a number. The range is compared
    // as double before the conversion to T, so a value too large for T is refused, not converted.
    if (!value.is_number() || value.get<double>() < static_cast<double>(min) ||
        value.get<double>() > static_cast<double>(max)) {
        engine::Log().error("{}: {}: expected a number from {} to {}, keeping {}", file, key, min, max, out);
        return;
    }
    out = value.get<T>();
}

} // namespace

int32_t BalloonSettings::CoinsFor(int32_t score) const {
    // The product is taken in 64 bits because a large score times a rate of up to 1000 can pass
    // the 32-bit range. With the default rate of 1 and cap of 50, a score of 80 pays 50 and a
    // negative score pays 0.
    const int64_t coins = static_cast<int64_t>(std::max(score, 0)) * coinsPerPoint;
    return static_cast<int32_t>(std::min<int64_t>(coins, coinsCapPerRound));
}

const BalloonSettings& BalloonSettings::Instance() {
    static const BalloonSettings settings = Load(FILE);
    return settings;
}

BalloonSettings BalloonSettings::Load(const std::string& relativePath) {
    BalloonSettings settings;
    const std::optional<engine::Json> json = engine::Assets::LoadJson(relativePath);
    if (!json) {
        return settings;
    }
    if (!json->is_object()) {
        engine::Log().error("{}: expected an object of balloon settings", relativePath);
        return settings;
    }
    // The lower limits matter to the round: no lives or no seconds would make it over before the
    // first pop.
    ReadNumber(*json, relativePath, "lives", 1, 99, settings.lives);
    ReadNumber(*json, relativePath, "numbersTo", 2, 99, settings.numbersTo);
    ReadNumber(*json, relativePath, "challengeSeconds", 5.0, 600.0, settings.challengeSeconds);
    ReadNumber(*json, relativePath, "challengePoints", 1, 1000, settings.challengePoints);
    ReadNumber(*json, relativePath, "challengePenalty", 0, 1000, settings.challengePenalty);
    ReadNumber(*json, relativePath, "challengeSpeedPerPoint", 0.0, 1.0, settings.challengeSpeedPerPoint);
    ReadNumber(*json, relativePath, "challengeTopSpeed", 1.0, 10.0, settings.challengeTopSpeed);
    ReadNumber(*json, relativePath, "coinsPerPoint", 0, 1000, settings.coinsPerPoint);
    ReadNumber(*json, relativePath, "coinsCapPerRound", 0, 100000, settings.coinsCapPerRound);
    ReadNumber(*json, relativePath, "archerArrows", 1, 99, settings.archerArrows);
    ReadNumber(*json, relativePath, "archerMinSpeed", 1.0, 200.0, settings.archerMinSpeed);
    ReadNumber(*json, relativePath, "archerMaxSpeed", 1.0, 200.0, settings.archerMaxSpeed);
    ReadNumber(*json, relativePath, "archerFullDrawSeconds", 0.1, 10.0, settings.archerFullDrawSeconds);
    ReadNumber(*json, relativePath, "archerMaxWind", 0.0, 20.0, settings.archerMaxWind);
    ReadNumber(*json, relativePath, "archerWindPush", 0.0, 5.0, settings.archerWindPush);
    ReadNumber(*json, relativePath, "archerPointsPerMetre", 0.01, 100.0, settings.archerPointsPerMetre);
    // Checked after both reads, since either speed may have kept its default: a file giving only a
    // minimum of 50 leaves the maximum at 42, and both become 50.
    if (settings.archerMaxSpeed < settings.archerMinSpeed) {
        engine::Log().error("{}: archerMaxSpeed below archerMinSpeed, using {} for both", relativePath,
                            settings.archerMinSpeed);
        settings.archerMaxSpeed = settings.archerMinSpeed;
    }
    return settings;
}
