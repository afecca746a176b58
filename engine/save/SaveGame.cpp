#include "engine/save/SaveGame.h"

#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveFileReader.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/SaveLoader.h"
#include "engine/save/TemplateOrigin.h"

#include <fstream>
#include <utility>

namespace engine {

namespace {

// The whole file in one read; nothing when the system will not give all of its bytes.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) {
        return std::nullopt;
    }
    return text;
}

// Removes the load marker on every way out of a load that did not crash.
class MarkerScope {
public:
    MarkerScope(const std::filesystem::path& marker, const std::string& what) : marker_(marker) {
        if (!marker_.empty()) {
            std::ofstream(marker_, std::ios::trunc) << what << "\n";
        }
    }
    ~MarkerScope() {
        std::error_code ec;
        if (!marker_.empty()) {
            std::filesystem::remove(marker_, ec);
        }
    }
    MarkerScope(const MarkerScope&) = delete;
    MarkerScope& operator=(const MarkerScope&) = delete;

private:
    const std::filesystem::path& marker_;
};

} // namespace

SaveGame::SaveGame(World& world) : world_(world) {
    TemplateOrigin::Register();
    world_.System<TemplateLibrary>().AddInstanceListener(
        [](GameObject& root, const std::string& templateName) { TemplateOrigin::Mark(root, templateName); });
    world_.System<SceneManager>().AddSceneLoadedListener(
        [this](const std::string& sceneName) { OnSceneLoaded(sceneName); });
    world_.System<Preferences>().AddFailureListener([this](const std::string&) { OnCommitFailed(); });
}

PreferenceStore& SaveGame::Store() {
    return world_.System<Preferences>().Store();
}

std::filesystem::path SaveGame::LegacyFile() const {
    return folder_.empty() ? std::filesystem::path() : folder_ / SAVE_FILE_NAME;
}

bool SaveGame::IsSavingActiveScene() const {
    return IsSavedScene(world_.System<SceneManager>().ActiveSceneName());
}

void SaveGame::OnSceneLoaded(const std::string& sceneName) {
    // The last scene's objects are gone; their ids mean nothing here.
    table_.Clear();
    // The new scene starts from what has landed, and learns of a commit that failed before it read anything.
    Store().Flush();
    world_.System<Preferences>().CheckCommits();
    if (IsSavedScene(sceneName)) {
        Load();
    }
    if (std::exchange(undoneNotice_, false)) {
        world_.System<Preferences>().AddNotice(UNDONE_NOTICE);
    }
}

void SaveGame::OnCommitFailed() {
    // The store is back to its last commit; the scene goes back with it, so cash and bikes agree again.
    if (IsSavingActiveScene()) {
        const std::string scene = world_.System<SceneManager>().ActiveSceneName();
        Log().warn("save: a commit failed; scene '{}' is loaded again from the last one that landed", scene);
        world_.System<SceneManager>().LoadScene(scene);
        // Told in the scene put back, not in the one about to go.
        undoneNotice_ = true;
        return;
    }
    world_.System<Preferences>().AddNotice(UNDONE_NOTICE);
}

void SaveGame::DropStaleEntries() {
    if (const size_t dropped = table_.DropStale()) {
        Log().debug("save: dropped {} reference(s) to destroyed objects", dropped);
    }
}

bool SaveGame::Save() {
    const std::string& scene = world_.System<SceneManager>().ActiveSceneName();
    if (!IsSavedScene(scene)) {
        Log().warn("save refused: scene '{}' is not one that is saved", scene);
        return false;
    }
    PreferenceStore& store = Store();
    if (!store.CanWrite()) {
        Log().error("save refused: another copy of the game owns the store");
        return false;
    }
    // Written in the frame, committed on the store's worker.
    store.StageSave(scene, writer_.Write(scene));
    return true;
}

bool SaveGame::Load() {
    const std::string scene = world_.System<SceneManager>().ActiveSceneName();
    std::optional<std::string> text = Store().SavedScene(scene);
    if (!text) {
        text = ImportLegacy(scene);
    }
    if (!text) {
        Log().info("no save to load; scene '{}' starts as authored", scene);
        return false;
    }
    const std::string where = "the save of '" + scene + "'";
    const MarkerScope marker(marker_, where);
    std::string reason;
    const std::optional<SaveContents> contents = SaveFileReader::Read(*text, reason);
    if (!contents) {
        SetAsideWhole(where + " cannot be read (" + reason + ")");
        return false;
    }
    if (contents->scene != scene) {
        // Left in place, the next save of this scene would write over it: it goes aside whole like any
        // save that cannot be used here.
        SetAsideWhole(where + " cannot be read (it holds scene '" + contents->scene + "')");
        return false;
    }
    SaveLoader(world_, table_, where).Apply(*contents);
    return true;
}

std::optional<std::string> SaveGame::ImportLegacy(const std::string& scene) {
    const std::filesystem::path file = LegacyFile();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    // Only a file whose bytes were read is judged; one the system will not give is left where it is.
    std::optional<std::string> text =
        std::filesystem::is_regular_file(file, ec) ? ReadWhole(file) : std::nullopt;
    if (!text) {
        Log().error("{}: cannot be read; scene '{}' starts as authored", file.string(), scene);
        return std::nullopt;
    }
    std::string reason;
    const MarkerScope marker(marker_, file.string());
    const std::optional<SaveContents> contents = SaveFileReader::Read(*text, reason);
    if (!contents) {
        SetAsideWhole(file.string() + " cannot be read (" + reason + ")");
        return std::nullopt;
    }
    if (contents->scene != scene) {
        // Never written again by this version, so it stays as it is for the scene it holds.
        Log().info("{}: holds scene '{}'; it is kept and scene '{}' starts as authored", file.string(),
                   contents->scene, scene);
        return std::nullopt;
    }
    PreferenceStore& store = Store();
    if (!store.CanWrite()) {
        return text;
    }
    store.StageSave(scene, *text);
    store.Flush();
    if (store.TakeFailure()) {
        Log().error("{}: could not be copied into the store; it is read again at the next start",
                    file.string());
        return text;
    }
    const std::filesystem::path aside = KeepFileAside(file, "imported");
    Log().info("{}: copied into the store and kept as {}", file.string(), aside.filename().string());
    return text;
}

void SaveGame::SetAsideWhole(const std::string& reason) {
    PreferenceStore& store = Store();
    const std::optional<std::filesystem::path> storeAside = store.SetAside("goes with a save that " + reason);
    std::string kept = storeAside && !storeAside->empty() ? storeAside->filename().string() : std::string();
    const std::filesystem::path legacy = LegacyFile();
    std::error_code ec;
    if (!legacy.empty() && std::filesystem::exists(legacy, ec)) {
        const std::filesystem::path aside = KeepFileAside(legacy, "broken");
        if (!aside.empty()) {
            kept += (kept.empty() ? "" : " and ") + aside.filename().string();
        }
    }
    Log().error("{}; kept aside as {}; the game starts afresh", reason, kept.empty() ? "nothing" : kept);
    world_.System<Preferences>().AddNotice("The saved game could not be read. It was kept aside" +
                                           (kept.empty() ? std::string() : " as " + kept) +
                                           " and a new game has started.");
}

std::filesystem::path SaveGame::KeepFileAside(const std::filesystem::path& file, const std::string& label) {
    const DateTime now = world_.GetClock().Now();
    // No colons: the name must be valid on every file system a player may copy it to.
    const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month, now.day,
                                          now.hour, now.minute, now.second);
    std::filesystem::path aside = file;
    aside += "." + label + "-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += "." + label + "-" + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log().error("{}: cannot be kept aside ({})", file.string(), ec.message());
        return {};
    }
    return aside;
}

} // namespace engine
