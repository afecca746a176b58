#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class World;
}

// What the front end does with a scene the build does not have: the loading panel goes away, the debug log
// names the scene, and the player sees the notice that the game could not be loaded. The menu stays as it
// was. True when the scene is in the build and may be loaded.
bool SceneInBuildOrRefuse(engine::World& world, const std::string& sceneName,
                          const engine::Ref<engine::GameObject>& loadingPanel,
                          const engine::Ref<engine::GameObject>& notLoadedNotice);
