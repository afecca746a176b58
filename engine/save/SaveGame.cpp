#include "engine/save/SaveGame.h"

#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFileReader.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/SaveLoader.h"
#include "engine/save/SaveWriter.h"
#include "engine/save/TemplateOrigin.h"

#include <fstream>
#include <optional>

namespace engine {

namespace {

constexpr int JSON_INDENT = 2;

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

} // namespace

SaveGame::SaveGame(World& world) : world_(world) {
    TemplateOrigin::Register();
    world_.System<TemplateLibrary>().AddInstanceListener(
        [](GameObject& root, const std::string& templateName) { TemplateOrigin::Mark(root, templateName); });
    world_.System<SceneManager>().AddSceneLoadedListener(
        [this](const std::string& sceneName) { OnSceneLoaded(sceneName); });
}

std::filesystem::path SaveGame::File() const {
    return folder_.empty() ? std::filesystem::path() : folder_ / SAVE_FILE_NAME;
}

void SaveGame::OnSceneLoaded(const std::string& sceneName) {
    // The last scene's objects are gone; their ids mean nothing here.
    table_.Clear();
    if (IsSavedScene(sceneName)) {
        Load();
    }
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
    if (folder_.empty()) {
        Log().error("save refused: no data folder is set");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const Json data = SaveWriter(world_, table_).Write(scene);
    // Text that is not UTF-8 is written with replacement characters rather than failing the whole save.
    const std::string text = data.dump(JSON_INDENT, ' ', false, Json::error_handler_t::replace);
    std::string error;
    if (!WriteFileAtomically(File(), text, error)) {
        Log().error("{}: not saved ({}); the previous save stays", File().string(), error);
        return false;
    }
    Log().debug("{}: saved scene '{}' ({} bytes)", File().string(), scene, text.size());
    return true;
}

bool SaveGame::Load() {
    const std::filesystem::path file = File();
    const std::string& scene = world_.System<SceneManager>().ActiveSceneName();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        Log().info("no save to load; scene '{}' starts as authored", scene);
        return false;
    }
    // Only a file whose bytes were read is judged; one the system will not give is left where it is.
    const std::optional<std::string> text =
        std::filesystem::is_regular_file(file, ec) ? ReadWhole(file) : std::nullopt;
    if (!text) {
        Log().error("{}: cannot be read; scene '{}' starts as authored", file.string(), scene);
        return false;
    }
    std::string reason;
    const std::optional<SaveContents> contents = SaveFileReader::Read(*text, reason);
    if (!contents) {
        KeepAside(file, reason);
        return false;
    }
    if (contents->scene != scene) {
        Log().info("{}: holds scene '{}'; scene '{}' starts as authored", file.string(), contents->scene,
                   scene);
        return false;
    }
    SaveLoader(world_, table_, file.string()).Apply(*contents);
    return true;
}

void SaveGame::KeepAside(const std::filesystem::path& file, const std::string& reason) {
    const DateTime now = world_.GetClock().Now();
    // No colons: the name must be valid on every file system a player may copy it to.
    const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month, now.day,
                                          now.hour, now.minute, now.second);
    std::filesystem::path aside = file;
    aside += ".broken-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += ".broken-" + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log().error("{}: cannot be read ({}) and cannot be kept aside ({}); the scene starts as authored",
                    file.string(), reason, ec.message());
        return;
    }
    Log().error("{}: cannot be read ({}); kept aside as {}; the scene starts as authored", file.string(),
                reason, aside.filename().string());
}

} // namespace engine
