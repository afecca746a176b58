#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class AudioSource;
class SceneMusic;

// Keeps the music going across scene loads: the playing tune's object is kept alive through the load, faded
// out in real time (a paused game still fades) and destroyed once silent.
class MusicDirector : public WorldSystem {
public:
    explicit MusicDirector(World& world);

    void RunPhase(FramePhase phase) override;

    // A scene's music begins; see SceneMusic.
    void Begin(SceneMusic& music);
    // The tune playing now (none before any scene brought music).
    SceneMusic* Current() const { return current_.Get(); }

private:
    void SceneLoaded();
    void FadeOut(SceneMusic& music);

    World& world_;
    Ref<SceneMusic> current_;
    std::vector<Ref<SceneMusic>> fading_;
    bool claimedSinceLoad_ = false;
};

} // namespace engine
