/*
 * Moves scene music through three states: current, fading and destroyed. Begin makes a scene's
 * music current and hands the previous tune to the fading list, and SceneLoaded does the same when
 * a load brought no music. RunPhase then raises the current tune's fade and lowers the others once
 * per Draw phase, using unscaled time. Begin and SceneLoaded share claimedSinceLoad_, which works
 * only if a scene's music begins before its loaded event.
 */
#include "engine/audio/MusicDirector.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SceneMusic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"

#include <algorithm>

namespace engine {

namespace {

AudioSource* SourceOf(SceneMusic& music) {
    return music.GetGameObject().GetComponent<AudioSource>();
}

// Compares clip pointers, so two sources match only when they share one clip object; a missing
// source or clip never matches.
bool SameTune(SceneMusic& a, SceneMusic& b) {
    AudioSource* x = SourceOf(a);
    AudioSource* y = SourceOf(b);
    return x && y && x->Clip() && x->Clip() == y->Clip();
}

// The share of a full fade covered this frame: 0.03 s of a 1.5 s fade is 0.02. A zero or negative
// length completes it in one frame.
float Step(const SceneMusic& music, double seconds) {
    return music.fadeSeconds > 0.0f ? static_cast<float>(seconds / music.fadeSeconds) : 1.0f;
}

} // namespace

MusicDirector::MusicDirector(World& world) : world_(world) {
    world.System<SceneManager>().AddSceneLoadedListener([this](const std::string&) { SceneLoaded(); });
}

void MusicDirector::Begin(SceneMusic& music) {
    GameObject& object = music.GetGameObject();
    AudioSource* source = SourceOf(music);
    if (!source || !source->Clip()) {
        Log().warn("'{}': scene music without an audio source and a clip plays nothing", object.Path());
        return;
    }
    // Set before the same-tune exit too, or SceneLoaded would fade out the tune that should play
    // on.
    claimedSinceLoad_ = true;
    SceneMusic* playing = current_.Get();
    if (playing && playing != &music && SameTune(*playing, music)) {
        // The same tune plays on from where it is; the new scene's copy is not needed.
        world_.Destroy(object);
        return;
    }
    if (object.GetTransform().Parent()) {
        Log().warn("'{}': scene music is not a root object, so it stops with its scene instead of fading",
                   object.Path());
    } else {
        world_.KeepAlive(object);
    }
    // Only a tune that replaces another starts silent; the first one keeps the fade its source
    // already has.
    if (playing && playing != &music) {
        FadeOut(*playing);
        source->SetFade(0.0f);
    }
    source->SetLoop(true);
    if (!source->IsPlaying() && source->IsActiveAndEnabled()) {
        source->Play();
    }
    current_ = Ref<SceneMusic>(&music);
}

void MusicDirector::FadeOut(SceneMusic& music) {
    fading_.emplace_back(&music);
}

void MusicDirector::SceneLoaded() {
    if (!claimedSinceLoad_) {
        if (SceneMusic* playing = current_.Get()) {
            FadeOut(*playing);
            current_ = {};
        }
    }
    // Cleared on every load, so the next scene must claim the music anew.
    claimedSinceLoad_ = false;
}

void MusicDirector::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Draw) {
        return;
    }
    const double seconds = world_.GetTime().unscaledDeltaTime;
    if (SceneMusic* playing = current_.Get()) {
        if (AudioSource* source = SourceOf(*playing)) {
            source->SetFade(source->Fade() + Step(*playing, seconds));
        }
    }
    for (const Ref<SceneMusic>& ref : fading_) {
        SceneMusic* music = ref.Get();
        AudioSource* source = music ? SourceOf(*music) : nullptr;
        if (!source) {
            continue;
        }
        const float fade = source->Fade() - Step(*music, seconds);
        source->SetFade(fade);
        if (fade <= 0.0f) {
            world_.Destroy(music->GetGameObject());
        }
    }
    // Also drops entries whose music or source has gone by other means, such as a non-root object
    // destroyed with its scene.
    std::erase_if(fading_, [](const Ref<SceneMusic>& ref) {
        const SceneMusic* music = ref.Get();
        const AudioSource* source = music ? music->GetGameObject().GetComponent<AudioSource>() : nullptr;
        return !source || source->Fade() <= 0.0f;
    });
}

} // namespace engine
