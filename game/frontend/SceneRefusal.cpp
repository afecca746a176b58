/*
 * Checks a scene name against the build before a load and, when it is absent, swaps the loading
 * panel for a notice.
 */
#include "game/frontend/SceneRefusal.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"

bool SceneInBuildOrRefuse(engine::World& world, const std::string& sceneName,
                          const engine::Ref<engine::GameObject>& loadingPanel,
                          const engine::Ref<engine::GameObject>& notLoadedNotice) {
    // Index 0 is a valid scene, so only a negative result counts as absent.
    if (world.System<engine::SceneManager>().BuildIndexOf(sceneName) >= 0) {
        return true;
    }
    engine::Log().error("front end: scene '{}' is not in the build, so it cannot be loaded", sceneName);
    if (engine::GameObject* panel = loadingPanel.Get()) {
        panel->SetActive(false);
    }
    if (engine::GameObject* notice = notLoadedNotice.Get()) {
        notice->SetActive(true);
    }
    return false;
}
