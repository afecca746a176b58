#pragma once

#include "engine/core/World.h"
#include "engine/data/TypeInfo.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A scene load running in the background: the file is read and parsed off the main thread, and the scene
// replaces the current one at the end of the first frame after that is done.
struct SceneLoad {
    std::string sceneName;
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
};

// Scenes by name and by build index (assets/scenes/build.json lists them in order). A load replaces the
// current scene at the end of the frame; objects kept alive survive it. Listeners hear of a new scene after
// its objects are created and activated and before any first frame.
class SceneManager : public WorldSystem {
public:
    using SceneListener = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(World& world);

    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    const std::string& ActiveSceneName() const { return activeScene_; }
    int ActiveSceneIndex() const { return BuildIndexOf(activeScene_); }

    // Queued to the end of the frame. An unknown scene is logged and the current one stays.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);
    // Replaces the current scene now; for start-up and tools, never from inside a frame.
    bool LoadNow(const std::string& name);
    // Replaces the current scene now by a scene held in memory under that name (the editor plays its copy).
    bool LoadNow(const std::string& name, const Json& scene) { return Replace(name, scene); }

    void AddSceneLoadedListener(SceneListener listener) { listeners_.push_back(std::move(listener)); }

private:
    bool Known(const std::string& name) const;
    bool Replace(const std::string& name, const Json& scene);
    void PollAsync(std::shared_ptr<SceneLoad> load,
                   std::shared_ptr<std::future<std::optional<Json>>> pending);

    World& world_;
    std::vector<std::string> buildList_;
    std::string activeScene_;
    std::vector<SceneListener> listeners_;
};

} // namespace engine
