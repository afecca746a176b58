#pragma once

#include "engine/core/World.h"
#include "engine/save/ReferenceTable.h"
#include "engine/save/SaveWriter.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace engine {

class PreferenceStore;

// The save-game serializer. Components whose type has saved fields (FIELD_SAVED) are marked for saving;
// Save writes their saved fields and everything they refer to, and when a scene the game asked to be saved is
// created, its save is loaded after the scene's creation and activation and before any first frame:
// instances made from templates at run time are made again, then the saved fields are set.
//
// A scene's save lives in the preference store, one per scene, so that it commits in the same transaction as
// the balances changed with it (see PreferenceStore batches). Save writes the text on the game thread and
// leaves committing it to the store's worker. A scene change waits for the queued commits; a failed commit
// puts the saved scene back as last committed.
//
// A save that cannot be read is set aside with the store it belongs to (their cash and bikes agree only
// together), logged with the name of the copy kept and told to the player; the scene starts as authored. A
// save.json of an older version in the data folder is read once, into the store, and then renamed aside. Make
// the system before anything is made from templates: it learns which objects were made from which template as
// they are made.
class SaveGame : public WorldSystem {
public:
    static constexpr const char* UNDONE_NOTICE =
        "The game could not be saved, so the last change was undone.";

    explicit SaveGame(World& world);

    // The data folder: where a save.json of an older version is looked for and the load marker is kept.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // save.json of an older version in the data folder; empty until a folder is set.
    std::filesystem::path LegacyFile() const;
    // Written before a save is read and removed once it is applied, so that a start that dies on a save
    // leaves it behind and the next start can set that save aside instead of loading it again.
    void SetLoadMarker(std::filesystem::path file) { marker_ = std::move(file); }
    // Scenes whose state is saved and restored; any other scene neither loads nor writes a save.
    void AddSavedScene(std::string sceneName) { savedScenes_.insert(std::move(sceneName)); }
    bool IsSavedScene(const std::string& sceneName) const { return savedScenes_.contains(sceneName); }
    bool IsSavingActiveScene() const;

    // Stages the active scene's saved state into the store's open batch (or commits it alone). Refused
    // (logged, false) outside a saved scene or while the store may not be written.
    bool Save();
    // Applies the active scene's save; false when there is none or it is set aside. Runs by itself when a
    // saved scene is created.
    bool Load();
    // Forgets table entries whose objects were destroyed. The game asks for it before every save.
    void DropStaleEntries();
    const ReferenceTable& Table() const { return table_; }

private:
    void OnSceneLoaded(const std::string& sceneName);
    void OnCommitFailed();
    std::optional<std::string> ImportLegacy(const std::string& scene);
    // Sets the store and an older save.json aside together, logs and tells the player.
    void SetAsideWhole(const std::string& reason);
    std::filesystem::path KeepFileAside(const std::filesystem::path& file, const std::string& label);
    PreferenceStore& Store();

    World& world_;
    std::filesystem::path folder_;
    std::filesystem::path marker_;
    std::set<std::string> savedScenes_;
    ReferenceTable table_;
    // Kept from save to save: it remembers what it wrote.
    SaveWriter writer_{world_, table_};
    // A failed commit is told once the scene has been put back.
    bool undoneNotice_ = false;
};

} // namespace engine
