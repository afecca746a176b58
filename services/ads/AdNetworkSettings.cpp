/*
 * Builds the ad network's settings by laying a JSON file over the defaults. Each value is checked
 * by itself, so a missing or unfit one leaves its default standing and the rest of the file still
 * counts. LoadAsset uses the plain defaults when no JSON is loaded. When a request is decided,
 * LoadBehaviour picks between the unit's own entry and that of its kind.
 */
#include "services/ads/AdNetworkSettings.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace {

constexpr const char* ASSET = "settings/AdNetwork.json";

// Reads a number within [min, max] into `out`; anything else is logged and leaves `out` alone.
void ReadNumber(const nlohmann::json& j, const char* key, double min, double max, double& out,
                const std::string& where) {
    // A parent that is not an object counts as a missing key, without a warning, so callers can
    // pass a section such as "paid" unchecked.
    if (!j.is_object() || !j.contains(key)) {
        return;
    }
    const auto& v = j[key];
    // The type is tested first because get<double>() throws on a text. Both limits are allowed,
    // and values outside are refused, not clamped: a fillRate of 1.0 is taken, 1.2 keeps the old
    // value.
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
        engine::Log().warn("{}: {}.{} must be a number from {} to {}; keeping {}", ASSET, where, key, min,
                           max, out);
        return;
    }
    out = v.get<double>();
}

void ReadText(const nlohmann::json& j, const char* key, std::string& out, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) {
        return;
    }
    if (!j[key].is_string()) {
        engine::Log().warn("{}: {}.{} must be a text; keeping '{}'", ASSET, where, key, out);
        return;
    }
    out = j[key].get<std::string>();
}

void ReadBehaviour(const nlohmann::json& j, AdNetworkSettings::Behaviour& out, const std::string& where) {
    ReadNumber(j, "fillRate", 0.0, 1.0, out.fillRate, where);
    ReadNumber(j, "latency", 0.0, AdNetworkSettings::MAX_LATENCY, out.latency, where);
}

} // namespace

AdNetworkSettings::Behaviour AdNetworkSettings::LoadBehaviour(AdKind kind, const std::string& unitId) const {
    // A unit's entry replaces the kind's behaviour as a whole; the two are not merged.
    if (auto it = units.find(unitId); it != units.end()) {
        return it->second;
    }
    return Kind(kind).load;
}

AdNetworkSettings AdNetworkSettings::Defaults() {
    AdNetworkSettings s;
    s.Kind(AdKind::Banner).testUnit = "sim-test/banner";
    s.Kind(AdKind::Interstitial).testUnit = "sim-test/interstitial";
    s.Kind(AdKind::Rewarded).testUnit = "sim-test/rewarded";
    s.Kind(AdKind::RewardedInterstitial).testUnit = "sim-test/rewarded-interstitial";
    s.Kind(AdKind::AppOpen).testUnit = "sim-test/app-open";
    return s;
}

AdNetworkSettings AdNetworkSettings::FromJson(const nlohmann::json& j, const std::string& fileForErrors) {
    AdNetworkSettings s = Defaults();
    if (!j.is_object()) {
        engine::Log().warn("{}: expected an object; the ad network runs on its defaults", fileForErrors);
        return s;
    }
    // Read as a double, which holds every 32-bit integer exactly. The range check comes before the
    // cast, since converting an out-of-range double is undefined; a fraction is cut off, so 7.9
    // becomes 7.
    double seed = s.seed;
    ReadNumber(j, "seed", 0.0, 4294967295.0, seed, "");
    s.seed = static_cast<uint32_t>(seed);
    if (j.contains("online")) {
        if (j["online"].is_boolean()) {
            s.online = j["online"].get<bool>();
        } else {
            engine::Log().warn("{}: online must be true or false", fileForErrors);
        }
    }
    if (j.contains("kinds") && j["kinds"].is_object()) {
        // Goes through the known kinds, not the file's keys, so an unknown name in the file is
        // ignored. The cast relies on the kinds being numbered from 0 without gaps.
        for (int k = 0; k < AD_KIND_COUNT; ++k) {
            const auto kind = static_cast<AdKind>(k);
            const std::string name(AdKindName(kind));
            if (!j["kinds"].contains(name)) {
                continue;
            }
            const auto& entry = j["kinds"][name];
            KindSettings& out = s.Kind(kind);
            ReadBehaviour(entry, out.load, "kinds." + name);
            ReadNumber(entry, "showSeconds", 0.0, MAX_SHOW_SECONDS, out.showSeconds, "kinds." + name);
            ReadNumber(entry, "closeSeconds", 0.0, MAX_SHOW_SECONDS, out.closeSeconds, "kinds." + name);
            ReadText(entry, "testUnit", out.testUnit, "kinds." + name);
        }
    }
    if (j.contains("units") && j["units"].is_object()) {
        for (const auto& [unit, entry] : j["units"].items()) {
            // Starts from Behaviour's initial values: a unit that gives only a fillRate gets its
            // latency from there, not from its kind.
            Behaviour b;
            ReadBehaviour(entry, b, "units." + unit);
            s.units[unit] = b;
        }
    }
    if (j.contains("failureMessages")) {
        std::vector<std::string> messages;
        if (j["failureMessages"].is_array()) {
            for (const auto& m : j["failureMessages"]) {
                if (m.is_string() && !m.get<std::string>().empty()) {
                    messages.push_back(m.get<std::string>());
                }
            }
        }
        // Empty texts and other types were skipped, so ["No fill", "", 3] leaves one message. Only
        // a list with something in it replaces the default, because AdNetwork::Decide indexes into
        // it.
        if (messages.empty()) {
            engine::Log().warn("{}: failureMessages must be a list of texts; keeping the default",
                               fileForErrors);
        } else {
            s.failureMessages = std::move(messages);
        }
    }
    ReadText(j, "offlineMessage", s.offlineMessage, "");
    ReadNumber(j, "offlineLatency", 0.0, MAX_LATENCY, s.offlineLatency, "");
    if (j.contains("paid")) {
        ReadText(j["paid"], "currency", s.paidValue.currencyCode, "paid");
        // The default goes through the double as well and comes back if the key is missing. The
        // limit of 1e15 is below 2^53, so whole amounts stay exact.
        double micros = static_cast<double>(s.paidValue.value);
        ReadNumber(j["paid"], "valueMicros", 0.0, 1e15, micros, "paid");
        s.paidValue.value = static_cast<int64_t>(micros);
    }
    if (j.contains("reward")) {
        ReadText(j["reward"], "type", s.reward.type, "reward");
        ReadNumber(j["reward"], "amount", 0.0, 1e9, s.reward.amount, "reward");
    }
    return s;
}

AdNetworkSettings AdNetworkSettings::LoadAsset() {
    // An empty result from the loader skips parsing and leads to the defaults.
    if (auto j = engine::Assets::LoadJson(ASSET)) {
        return FromJson(*j, ASSET);
    }
    return Defaults();
}
