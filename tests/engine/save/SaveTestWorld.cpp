/*
 * Builds the small world the save tests share and gives them ways to look into the running scene
 * and the saved JSON. The constructor writes scenes and templates as asset text and sets up where
 * saves go, but loads nothing; a test calls Start or Reload before it looks for objects. The
 * names, numbers and order written here are repeated in the tests' expectations and must change
 * together with them.
 */
#include "tests/engine/save/SaveTestWorld.h"

#include "engine/save/ReferenceTable.h"
#include "tests/engine/save/SaveProbes.h"
#include "tests/support/StoreFiles.h"

#include <fstream>
#include <iterator>

namespace engine {

SaveTestWorld::SaveTestWorld() : dataFolder_(assets_.Root() / "data") {
    saveprobes::RegisterSaveProbes();
    assets_.Write("scenes/build.json", R"({"scenes": ["Gameplay", "Menu"]})");
    // The prices and notes differ from the defaults in Keeper, 100 and "authored", so a test can
    // tell a value read from here. The two Spots share a path on purpose and differ only by their
    // order.
    assets_.Write("scenes/Gameplay.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "Keeper", "price": 10, "note": "manager"}]},
        {"name": "Floor", "children": [
            {"name": "Spot", "components": [{"type": "Probe", "total": 1}, {"type": "Probe", "total": 2},
                                            {"type": "Gauge"}]},
            {"name": "Spot", "components": [{"type": "Keeper", "price": 20}, {"type": "Gauge"}]}]},
        {"name": "Watch", "components": [{"type": "Watcher", "value": 1}]}]})");
    assets_.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
    assets_.Write("templates/Stand.json", R"({"name": "Stand",
        "components": [{"type": "Keeper", "price": 500, "note": "stand"}],
        "children": [{"name": "Sign", "components": [{"type": "Gauge", "label": "sign"}]}]})");
    assets_.Write("templates/Bike.json",
                  R"({"name": "Bike", "components": [{"type": "Keeper", "price": 900}]})");
    assets_.Write("templates/Lamp.json",
                  R"({"name": "Lamp", "components": [{"type": "Watcher", "value": 5}]})");
    // Made after the assets exist: the scene manager reads the build list when it is made.
    Saves().SetFolder(dataFolder_);
    // Menu is left out so that a test can check a scene that is not saved.
    Saves().AddSavedScene(SCENE);
    GetWorld().System<Preferences>().Use(PreferenceStore::OpenFile(StoreFile()));
}

void SaveTestWorld::Start(const std::string& scene) {
    Reload(scene);
    StepFrames(1);
}

void SaveTestWorld::Reload(const std::string& scene) {
    // A failed ASSERT leaves only this function, which has to return void for it; the calling test
    // runs on.
    ASSERT_TRUE(Scenes().LoadNow(scene));
}

GameObject& SaveTestWorld::At(const std::string& path) {
    GameObject* object = GetWorld().FindByPath(path);
    EXPECT_NE(object, nullptr) << "no object at " << path;
    // A reference cannot be null, so a missing object ends the test by an exception after the
    // failure is recorded.
    if (!object) {
        throw std::runtime_error("no object at " + path);
    }
    return *object;
}

GameObject& SaveTestWorld::SecondSpot() {
    // The path "Floor/Spot" leads to the first Spot, so the second is taken by position: child 1
    // of Floor. A child placed before it would shift this.
    return At("Floor").GetTransform().GetChild(1)->GetGameObject();
}

int SaveTestWorld::CountNamed(const std::string& name) {
    int count = 0;
    // Compares whole names, so "Stand B" does not count as "Stand".
    GetWorld().ForEachObject([&](GameObject& o) { count += o.Name() == name ? 1 : 0; });
    return count;
}

Json SaveTestWorld::ReadSave() {
    return Json::parse(ReadSaveText());
}

void SaveTestWorld::WriteSaveText(const std::string& text) {
    storefiles::PutSave(Store(), SCENE, text);
}

std::vector<std::filesystem::path> SaveTestWorld::AsideFiles() const {
    return storefiles::AsideCopies(dataFolder_);
}

std::optional<std::string> SaveTestWorld::SaveIn(const std::filesystem::path& storeCopy) {
    return storefiles::SaveIn(storeCopy, SCENE);
}

// The result points into the given save, which must outlive it; null means that no entry has the
// id.
const Json* SaveTestWorld::Entry(const Json& save, int id) {
    for (const Json& entry : save["references"]) {
        if (entry["id"] == id) {
            return &entry;
        }
    }
    return nullptr;
}

const Json* SaveTestWorld::EntryOf(const Json& save, const Json& reference) {
    // A value that is no string, such as the null of an empty reference, gives null here; "@7"
    // gives the entry whose id is 7.
    const auto id =
        reference.is_string() ? ReferenceTable::ParseText(reference.get<std::string>()) : std::nullopt;
    return id ? Entry(save, *id) : nullptr;
}

} // namespace engine
