/*
 * Reads the policy file into a struct that starts out with its defaults, so a key may be left out.
 * The first wrong type, number out of range or unknown page ends the load with nothing and an
 * error that names the file. Keys it does not know are ignored.
 */
#include "app/showroom/AutopilotPolicy.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// The names must match those that Page in Autopilot.cpp accepts, since they also become part of
// the button paths pressed there.
const char* const PAGES[] = {"Sedan", "Luxury", "Super"};
constexpr int ENTRIES_PER_PAGE = 5;

// A missing key is a success that leaves value alone, which is how the defaults survive.
bool ReadInt(const nlohmann::json& object, const char* key, int low, int high, int& value,
             std::string& error) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    // The comparison is made in 64 bits before narrowing, so 4294967297 is refused instead of
    // turning into 1.
    if (!found->is_number_integer() || found->get<int64_t>() < low || found->get<int64_t>() > high) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    value = found->get<int>();
    return true;
}

} // namespace

std::optional<AutopilotPolicy> AutopilotPolicy::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text yields a discarded value, which is not an object either, so
    // one test covers both.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        error = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    AutopilotPolicy policy;
    if (!ReadInt(json, "markupPercent", 0, 20, policy.markupPercent, error) ||
        !ReadInt(json, "lowestOfferPercent", 0, 100, policy.lowestOfferPercent, error) ||
        !ReadInt(json, "guardAfterThefts", -1, 1000, policy.guardAfterThefts, error)) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    if (const auto pay = json.find("payBills"); pay != json.end()) {
        if (!pay->is_boolean()) {
            error = file.string() + ": \"payBills\" must be true or false";
            return std::nullopt;
        }
        policy.payBills = pay->get<bool>();
    }
    if (const auto stock = json.find("stock"); stock != json.end()) {
        if (!stock->is_array() || stock->empty()) {
            error = file.string() + ": \"stock\" must be a list of {\"page\", \"entry\"}";
            return std::nullopt;
        }
        // A list in the file replaces the default bike and does not add to it.
        policy.stock.clear();
        for (const nlohmann::json& item : *stock) {
            Bike bike;
            const bool known = item.is_object() && item.contains("page") && item["page"].is_string() &&
                               std::find(std::begin(PAGES), std::end(PAGES),
                                         item["page"].get<std::string>()) != std::end(PAGES);
            // The page is checked first, so ReadInt only ever sees an object. An absent entry
            // stays 0.
            if (!known || !ReadInt(item, "entry", 0, ENTRIES_PER_PAGE - 1, bike.entry, error)) {
                error = file.string() +
                        ": each \"stock\" item needs a \"page\" (Sedan, Luxury or Super) and an " +
                        "\"entry\" from 0 to " + std::to_string(ENTRIES_PER_PAGE - 1);
                return std::nullopt;
            }
            bike.page = item["page"].get<std::string>();
            policy.stock.push_back(bike);
        }
    }
    return policy;
}
