/*
 * Replaces the world's scene with one read from JSON, either at once or queued to the end of the
 * frame. The build list read by the constructor decides which names may be loaded from files,
 * while a scene passed in memory skips that check. Both the direct and the background path end in
 * Replace, which checks the data, clears the old scene, builds the new one and then tells the
 * listeners.
 */
#include "engine/data/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectBuilder.h"

#include <algorithm>
#include <chrono>

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
    if (auto build = Assets::LoadJson("scenes/build.json")) {
        if (build->contains("scenes") && (*build)["scenes"].is_array()) {
            for (const Json& s : (*build)["scenes"]) {
                // A bad entry is skipped and takes up no index: in ["a", 5, "b"], "b" gets build
                // index 1.
                if (s.is_string()) {
                    buildList_.push_back(s.get<std::string>());
                } else {
                    Log().error("scenes/build.json: scenes: every entry must be a scene name");
                }
            }
        } else {
            Log().error("scenes/build.json: scenes: expected a list of scene names");
        }
    }
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool SceneManager::Known(const std::string& name) const {
    if (BuildIndexOf(name) >= 0) {
        return true;
    }
    Log().error("scene '{}' is not in the build list", name);
    return false;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Known(name)) {
        return false;
    }
    // The name is captured by copy because the caller's string may be gone by the end of the
    // frame. The returned true means queued; the file can still fail to load.
    world_.RunAtEndOfFrame([this, name] { LoadNow(name); });
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log().error("no scene at build index {}", buildIndex);
        return false;
    }
    return LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::LoadNow(const std::string& name) {
    if (!Known(name)) {
        return false;
    }
    auto scene = Assets::LoadJson("scenes/" + name + ".json");
    if (!scene) {
        return false;
    }
    return Replace(name, *scene);
}

bool SceneManager::Replace(const std::string& name, const Json& scene) {
    const std::string file = "scenes/" + name + ".json";
    // A file without its object list is refused before anything of the current scene is lost.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        Log().error("{}: objects: expected a list of objects; the current scene stays", file);
        return false;
    }
    world_.ClearScene();
    activeScene_ = name;
    {
        // The batch and builder end with this block, before the listeners run.
        World::Batch batch(world_);
        ObjectBuilder builder(world_, file);
        for (const Json& entry : scene["objects"]) {
            builder.Add(entry, nullptr);
        }
        builder.Finish();
    }
    Log().info("scene '{}' loaded", name);
    // Iterating over a copy lets a listener add another one without invalidating the loop; the new
    // one first hears of the next scene.
    for (const auto& listener : std::vector<SceneListener>(listeners_)) {
        listener(name);
    }
    return true;
}

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    if (!Known(name)) {
        load->isDone = true;
        load->failed = true;
        return load;
    }
    // The async policy matters: a deferred task would never report ready to the zero-length wait
    // in PollAsync. The future is move-only, so it is shared to let the queued callbacks be
    // copied.
    auto pending = std::make_shared<std::future<std::optional<Json>>>(std::async(
        std::launch::async, [file = "scenes/" + name + ".json"] { return Assets::LoadJson(file); }));
    load->progress = 0.1f;
    world_.RunAtEndOfFrame([this, load, pending] { PollAsync(load, pending); });
    return load;
}

void SceneManager::PollAsync(std::shared_ptr<SceneLoad> load,
                             std::shared_ptr<std::future<std::optional<Json>>> pending) {
    if (pending->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // Progress is counted in polls, not bytes: it rises from 0.1 by a tenth per unfinished
        // poll and stops at 0.9.
        load->progress = std::min(0.9f, load->progress + 0.1f);
        world_.RunAtEndOfFrame([this, load, pending] { PollAsync(load, pending); });
        return;
    }
    std::optional<Json> scene = pending->get();
    // Replace runs the listeners first, so during their calls isDone is still false.
    load->failed = !scene || !Replace(load->sceneName, *scene);
    load->progress = 1.0f;
    load->isDone = true;
}

} // namespace engine
