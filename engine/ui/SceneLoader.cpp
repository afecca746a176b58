/*
 * Forwards both scene-changing operations to the world's SceneManager; the argument's type, a name
 * or a build index, picks the LoadScene overload there, and this component keeps no state of its
 * own.
 */
#include "engine/ui/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"

namespace engine {

void SceneLoader::Reflect() {
    Reflection::Instance()
        .Register<SceneLoader>("SceneLoader")
        .Operation("LoadScene", &SceneLoader::LoadScene)
        .Operation("LoadSceneByIndex", &SceneLoader::LoadSceneByIndex);
}

void SceneLoader::LoadScene(const std::string& name) {
    GetWorld().System<SceneManager>().LoadScene(name);
}

void SceneLoader::LoadSceneByIndex(int buildIndex) {
    GetWorld().System<SceneManager>().LoadScene(buildIndex);
}

} // namespace engine
