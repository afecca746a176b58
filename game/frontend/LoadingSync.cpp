/*
 * Starts a background load on the first frame and polls it once a frame, copying its progress to
 * the filler. A failed load ends in Refuse, which disables this component and arms a flag. The
 * next activation sees the flag and starts the load again.
 */
#include "game/frontend/LoadingSync.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/frontend/SceneRefusal.h"

void LoadingSync::Reflect() {
    engine::Reflection::Instance()
        .Register<LoadingSync>("LoadingSync")
        .Field("sceneName", &LoadingSync::sceneName)
        .Field("fillerAsync", &LoadingSync::fillerAsync)
        .Field("notLoadedNotice", &LoadingSync::notLoadedNotice);
}

void LoadingSync::OnFirstFrame() {
    StartSequence(Load());
}

void LoadingSync::OnActivate() {
    // On the first activation the flag is false and the load is left to OnFirstFrame, so the scene
    // is not requested twice. Clearing it first gives one retry for each refusal.
    if (retryOnActivate_) {
        retryOnActivate_ = false;
        StartSequence(Load());
    }
}

void LoadingSync::Refuse() {
    // Disabled first, so the panel shown again by the next continue waits for the menu to enable it.
    SetEnabled(false);
    retryOnActivate_ = true;
    engine::Ref<engine::GameObject> self(&GetGameObject());
    if (!SceneInBuildOrRefuse(GetWorld(), sceneName, self, notLoadedNotice)) {
        return;
    }
    // In the build but unreadable: the scene manager has logged why.
    engine::Log().error("LoadingSync: scene '{}' could not be loaded", sceneName);
    GetGameObject().SetActive(false);
    if (engine::GameObject* notice = notLoadedNotice.Get()) {
        notice->SetActive(true);
    }
}

engine::Sequence LoadingSync::Load() {
    std::shared_ptr<const engine::SceneLoad> load =
        GetWorld().System<engine::SceneManager>().LoadSceneAsync(sceneName);
    for (;;) {
        // Set before the done test, so the final progress reaches the filler too.
        if (engine::Image* filler = fillerAsync.Get()) {
            filler->SetFillAmount(load->progress);
        }
        if (load->isDone) {
            break;
        }
        co_await engine::WaitNextFrame{};
    }
    if (load->failed) {
        Refuse();
    }
}
