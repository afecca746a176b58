#pragma once

#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A World with a saved scene "Gameplay" (and an unsaved "Menu"), the templates "Stand", "Bike" and "Lamp",
// and a private data folder:
//
//   Manager      Keeper (price 10, note "manager")
//   Floor
//     Spot       Probe (total 1), Probe (total 2), Gauge
//     Spot       Keeper (price 20), Gauge
//   Watch        Watcher (value 1)
//
//   Stand        Keeper (price 500, note "stand"), child Sign with a Gauge
//   Bike         Keeper (price 900)
//   Lamp         Watcher (value 5)
class SaveTestWorld : public TestWorld {
public:
    static constexpr const char* SCENE = "Gameplay";

    SaveTestWorld();

    SaveGame& Saves() { return GetWorld().System<SaveGame>(); }
    SceneManager& Scenes() { return GetWorld().System<SceneManager>(); }
    TemplateLibrary& Templates() { return GetWorld().System<TemplateLibrary>(); }

    // Loads the scene (and with it the save) and runs its first frame.
    void Start(const std::string& scene = SCENE);
    // Loads the scene again without a frame: what the save restored, before anything else ran.
    void Reload(const std::string& scene = SCENE);

    // The object at a path; fails the test when there is none.
    GameObject& At(const std::string& path);
    template <class T> T& Get(const std::string& path, int index = 0) {
        return *At(path).GetComponents<T>().at(static_cast<size_t>(index));
    }
    // The second "Floor/Spot".
    GameObject& SecondSpot();
    int CountNamed(const std::string& name);

    // The store of the data folder, which holds the save.
    PreferenceStore& Store() { return GetWorld().System<Preferences>().Store(); }
    std::filesystem::path StoreFile() const { return dataFolder_ / "prefs.sqlite"; }
    // save.json of an older version.
    std::filesystem::path LegacyFile() const { return dataFolder_ / "save.json"; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    bool HasSave() { return Store().SavedScene(SCENE).has_value(); }
    std::string ReadSaveText() { return Store().SavedScene(SCENE).value_or(""); }
    Json ReadSave();
    // Puts the text in the store as the scene's save, as a damaged file would hold it.
    void WriteSaveText(const std::string& text);
    // Copies of the store kept aside in the data folder (without their companions).
    std::vector<std::filesystem::path> AsideFiles() const;
    // The save a copy kept aside holds.
    static std::optional<std::string> SaveIn(const std::filesystem::path& storeCopy);
    // The reference-table entry with that id, or null.
    static const Json* Entry(const Json& save, int id);
    // The entry a field value "@<id>" names.
    static const Json* EntryOf(const Json& save, const Json& reference);

private:
    TempAssets assets_;
    std::filesystem::path dataFolder_;
};

} // namespace engine
