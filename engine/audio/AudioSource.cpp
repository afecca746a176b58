#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Adds samples from position on into out; returns how many it used.
size_t AddSamples(const std::vector<float>& samples, size_t position, std::span<float> out, float volume) {
    const size_t count = std::min(out.size(), samples.size() - std::min(position, samples.size()));
    for (size_t i = 0; i < count; ++i) {
        out[i] += samples[position + i] * volume;
    }
    return count;
}
} // namespace

void AudioSource::Reflect() {
    Reflection::Instance()
        .Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnCreate", &AudioSource::playOnCreate)
        .Field("playing", &AudioSource::playing_, FIELD_RUNTIME)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("SetVolume", &AudioSource::SetVolume)
        .Operation("PlayOneShot", &AudioSource::PlayOneShot);
}

void AudioSource::SetClip(AudioClipRef clip) {
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log().warn("'{}': {} refused, the audio source is not active", GetGameObject().Path(), what);
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    if (!clip_) {
        Log().debug("'{}': Play with no clip plays nothing", GetGameObject().Path());
        return;
    }
    playing_ = true;
    position_ = 0;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipRef clip) {
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    if (!clip) {
        Log().debug("'{}': PlayOneShot with no clip plays nothing", GetGameObject().Path());
        return;
    }
    oneShots_.push_back({std::move(clip), 0});
}

void AudioSource::MixInto(std::span<float> out) {
    if (playing_ && clip_) {
        const std::vector<float>& samples = clip_->Samples();
        size_t done = 0;
        while (playing_ && done < out.size()) {
            const size_t used = AddSamples(samples, position_, out.subspan(done), volume_);
            done += used;
            position_ += used;
            if (position_ >= samples.size()) {
                position_ = 0;
                // An empty clip would loop forever without a sample.
                playing_ = loop_ && !samples.empty();
            }
        }
    }
    for (OneShot& shot : oneShots_) {
        shot.position += AddSamples(shot.clip->Samples(), shot.position, out, volume_);
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->Samples().size(); });
}

void AudioSource::OnCreate() {
    if (!(volume_ >= 0.0f && volume_ <= 1.0f)) {
        Log().warn("'{}': audio volume {} is outside 0..1; clamped", GetGameObject().Path(), volume_);
        SetVolume(volume_);
    }
}

void AudioSource::OnActivate() {
    GetWorld().System<AudioMixer>().Add(*this);
    if (playOnCreate && !playedOnCreate_) {
        playedOnCreate_ = true;
        Play();
    }
}

void AudioSource::OnDeactivate() {
    Stop();
    if (AudioMixer* mixer = GetWorld().FindSystem<AudioMixer>()) {
        mixer->Remove(*this);
    }
}

} // namespace engine
