#pragma once

#include "engine/core/World.h"
#include "engine/save/ReferenceTable.h"

#include <filesystem>
#include <set>
#include <string>

namespace engine {

// The save-game serializer. Components whose type has saved fields (FIELD_SAVED) are marked for saving;
// Save writes their saved fields and everything they refer to into save.json in the data folder, and when a
// scene the game asked to be saved is created, its save is loaded after the scene's creation and activation
// and before any first frame: instances made from templates at run time are made again, then the saved
// fields are set.
//
// The file is written atomically. A save that cannot be read is kept aside as save.json.broken-<time>,
// logged, and the scene starts as authored; nothing of it is applied. The file names the scene it holds, and
// only that scene loads it. Make the system before anything is made from templates: it learns which objects
// were made from which template as they are made.
class SaveGame : public WorldSystem {
public:
    explicit SaveGame(World& world);

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // save.json in the data folder; empty until a folder is set.
    std::filesystem::path File() const;
    // Scenes whose state is saved and restored; any other scene neither loads nor writes the save.
    void AddSavedScene(std::string sceneName) { savedScenes_.insert(std::move(sceneName)); }
    bool IsSavedScene(const std::string& sceneName) const { return savedScenes_.contains(sceneName); }

    // Writes the active scene's saved state. Refused (logged, false) outside a saved scene or without a
    // folder; a failed write leaves the previous save as it was.
    bool Save();
    // Applies save.json to the active scene; false when there is none, it is kept aside, or it holds
    // another scene. Runs by itself when a saved scene is created.
    bool Load();
    // Forgets table entries whose objects were destroyed. The game asks for it before every save.
    void DropStaleEntries();
    const ReferenceTable& Table() const { return table_; }

private:
    void OnSceneLoaded(const std::string& sceneName);
    void KeepAside(const std::filesystem::path& file, const std::string& reason);

    World& world_;
    std::filesystem::path folder_;
    std::set<std::string> savedScenes_;
    ReferenceTable table_;
};

} // namespace engine
