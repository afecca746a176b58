/*
 * Prepares the data folder at start, before a scene reads from it. A load marker left from the
 * last start means that a load did not finish, so the store and the older save are renamed out of
 * the way before the store is opened. A store found damaged on opening takes the older save with
 * it. After that the store goes to Preferences, and the folder and the marker's path go to
 * SaveGame.
 */
#include "app/showroom/StartupRecovery.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/SaveGame.h"

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* STORE_FILE_NAME = "prefs.sqlite";
constexpr const char* LOAD_MARKER_NAME = "loading.marker";

// The older save.json goes wherever the store goes: their cash and bikes agree only together.
std::string SetLegacySaveAside(const fs::path& dataFolder, const std::string& label) {
    const fs::path legacy = dataFolder / engine::SAVE_FILE_NAME;
    std::error_code ec;
    if (!fs::exists(legacy, ec)) {
        return {};
    }
    // Looks for a free name, so an earlier copy is not overwritten: with the label crashed,
    // save.json becomes save.json.crashed, then save.json.crashed-2, then save.json.crashed-3.
    fs::path aside = legacy;
    aside += "." + label;
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = legacy;
        aside += "." + label + "-" + std::to_string(n);
    }
    fs::rename(legacy, aside, ec);
    // A failed rename gives an empty name, so the messages do not name a copy that was not made.
    return ec ? std::string() : aside.filename().string();
}

// Either name may be empty; the " and " appears when both are there.
std::string Joined(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + " and " + b;
}

} // namespace

void OpenDataFolder(engine::World& world, const fs::path& dataFolder) {
    auto& preferences = world.System<engine::Preferences>();
    const fs::path storeFile = dataFolder / STORE_FILE_NAME;
    const fs::path marker = dataFolder / LOAD_MARKER_NAME;
    std::error_code ec;
    if (fs::exists(marker, ec)) {
        std::string what;
        // The marker's first line says what was being loaded; it goes into the reason and the log.
        std::getline(std::ifstream(marker), what);
        const std::string reason = "was loading (" + what + ") when the last start ended";
        const auto storeAside = engine::PreferenceStore::SetFileAside(storeFile, reason);
        const std::string kept = Joined(storeAside ? storeAside->filename().string() : std::string(),
                                        SetLegacySaveAside(dataFolder, "crashed"));
        // Must go once it has been dealt with, or the next start would set the new game aside as
        // well.
        fs::remove(marker, ec);
        engine::Log().error("the last start ended while loading {}; kept aside as {}; the game starts afresh",
                            what, kept.empty() ? "nothing" : kept);
        preferences.AddNotice("The last start ended while the saved game was loading. It was kept aside as " +
                              kept + " and a new game has started.");
    }
    auto store = engine::PreferenceStore::OpenFile(storeFile);
    if (store->Recovered()) {
        const std::string kept = Joined(store->Recovered()->filename().string(),
                                        SetLegacySaveAside(dataFolder, "with-damaged-store"));
        engine::Log().error("the store was damaged; kept aside as {}", kept);
        preferences.AddNotice("The saved game was damaged. It was kept aside as " + kept +
                              " and a new game has started.");
    }
    // Asked before the store is moved into Preferences, as the pointer here is empty afterwards.
    if (!store->CanWrite()) {
        preferences.AddNotice(
            "Another copy of the game is running: nothing can be bought, sold or saved here.");
    }
    preferences.Use(std::move(store));
    auto& saves = world.System<engine::SaveGame>();
    saves.SetFolder(dataFolder);
    // The same path that is tested at the top, so a load cut short in this run is found by the
    // next start.
    saves.SetLoadMarker(marker);
}
