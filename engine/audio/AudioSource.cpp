/*
 * Plays one clip plus a list of one-shots by adding samples into a buffer the mixer lends it each
 * frame. Play and PlayOneShot only set up state and record the start; the sound follows when the
 * mixer calls Advance, which takes the plain or the interpolating path by pitch and then runs the
 * one-shots. Activation registers the source with the mixer before any automatic Play, and
 * deactivation stops everything and unregisters it.
 */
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
constexpr float MIN_PITCH = 0.25f;
constexpr float MAX_PITCH = 4.0f;

// Adds samples from position on into out (none: only counts them); returns how many of count it used.
size_t AddSamples(const std::vector<float>& samples, size_t position, float* out, size_t count,
                  float volume) {
    // The inner min keeps the unsigned subtraction from wrapping when position is past the end.
    // With 1000 samples, position 900 and count 735, used is 100.
    const size_t used = std::min(count, samples.size() - std::min(position, samples.size()));
    if (out) {
        for (size_t i = 0; i < used; ++i) {
            out[i] += samples[position + i] * volume;
        }
    }
    return used;
}
} // namespace

// Volume and pitch are bound to the fields themselves, not to their setters, so loaded values can
// arrive out of range; OnCreate checks them. The fade is not registered.
void AudioSource::Reflect() {
    Reflection::Instance()
        .Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("playOnCreate", &AudioSource::playOnCreate)
        .Field("playOnActivate", &AudioSource::playOnActivate)
        .Field("playing", &AudioSource::playing_, FIELD_RUNTIME)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("SetVolume", &AudioSource::SetVolume)
        .Operation("SetPitch", &AudioSource::SetPitch)
        .Operation("PlayOneShot", &AudioSource::PlayOneShot);
}

// One-shots already sounding carry on. The leftover fraction can stay, since Play clears it.
void AudioSource::SetClip(AudioClipRef clip) {
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0;
}

void AudioSource::SetVolume(float volume) {
    // Tested first because std::clamp lets a NaN through: its comparisons are all false.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, MIN_PITCH, MAX_PITCH);
}

void AudioSource::SetFade(float fade) {
    fade_ = std::isnan(fade) ? 0.0f : std::clamp(fade, 0.0f, 1.0f);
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
    // Without this a pitched restart would begin between the first two samples.
    fraction_ = 0.0;
    GetWorld().System<AudioMixer>().Record(*clip_, *this);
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
    // Recorded first, because the move below empties clip. Each call adds its own entry, so a clip
    // can overlap itself.
    GetWorld().System<AudioMixer>().Record(*clip, *this);
    oneShots_.push_back({std::move(clip), 0});
}

// Pitch reaches only the main clip; one-shots run at their own rate but share the gain.
void AudioSource::Advance(float* out, size_t count) {
    const float gain = volume_ * fade_;
    if (playing_ && clip_) {
        if (pitch_ == 1.0f) {
            AdvanceClip(out, count, gain);
        } else {
            AdvanceClipPitched(out, count, gain);
        }
    }
    for (OneShot& shot : oneShots_) {
        shot.position += AddSamples(shot.clip->Samples(), shot.position, out, count, gain);
    }
    // An empty one-shot has position 0 and size 0, so it goes on its first pass.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->Samples().size(); });
}

void AudioSource::AdvanceClip(float* out, size_t count, float gain) {
    const std::vector<float>& samples = clip_->Samples();
    size_t done = 0;
    // A looping clip shorter than the frame goes round several times: 300 samples in a 735-sample
    // frame are added as 300, 300 and 135.
    while (playing_ && done < count) {
        const size_t used = AddSamples(samples, position_, out ? out + done : nullptr, count - done, gain);
        done += used;
        position_ += used;
        if (position_ >= samples.size()) {
            position_ = 0;
            // An empty clip would loop forever without a sample.
            playing_ = loop_ && !samples.empty();
        }
    }
}

// Reads between samples by straight-line interpolation; a looping clip reads across its seam. Unheard, the
// position moves by the same steps, so it lands where the mixed one would.
void AudioSource::AdvanceClipPitched(float* out, size_t count, float gain) {
    const std::vector<float>& samples = clip_->Samples();
    const size_t size = samples.size();
    for (size_t i = 0; i < count && playing_; ++i) {
        // Catches an empty clip too, so the modulo below never divides by zero.
        if (position_ >= size) {
            playing_ = false;
            break;
        }
        if (out) {
            // Without a loop the last sample is blended with itself instead of reading past the
            // end.
            const size_t next = position_ + 1 < size ? position_ + 1 : (loop_ ? 0 : position_);
            const auto f = static_cast<float>(fraction_);
            out[i] += (samples[position_] * (1.0f - f) + samples[next] * f) * gain;
        }
        // At pitch 1.5 the position goes 0, 1, 3 while the fraction goes 0, 0.5, 0.
        fraction_ += pitch_;
        const auto whole = static_cast<size_t>(fraction_);
        fraction_ -= static_cast<double>(whole);
        position_ += whole;
        if (position_ >= size) {
            if (loop_) {
                // The modulo keeps the overshoot: position 1001 in a 1000-sample clip goes on at
                // 1, where a reset to 0 would shift the loop's timing.
                position_ %= size;
            } else {
                playing_ = false;
            }
        }
    }
}

void AudioSource::OnCreate() {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught as
    // well.
    if (!(volume_ >= 0.0f && volume_ <= 1.0f)) {
        Log().warn("'{}': audio volume {} is outside 0..1; clamped", GetGameObject().Path(), volume_);
        SetVolume(volume_);
    }
    if (!(pitch_ >= MIN_PITCH && pitch_ <= MAX_PITCH)) {
        Log().warn("'{}': audio pitch {} is outside {}..{}; clamped", GetGameObject().Path(), pitch_,
                   MIN_PITCH, MAX_PITCH);
        SetPitch(pitch_);
    }
}

void AudioSource::OnActivate() {
    GetWorld().System<AudioMixer>().Add(*this);
    // With both flags set, the first activation takes this branch and later ones the other, so
    // each starts the clip once.
    if (playOnCreate && !playedOnCreate_) {
        playedOnCreate_ = true;
        Play();
    } else if (playOnActivate) {
        Play();
    }
}

void AudioSource::OnDeactivate() {
    Stop();
    // Looked up with a null check, so a source can also be deactivated in a world without a mixer.
    if (AudioMixer* mixer = GetWorld().FindSystem<AudioMixer>()) {
        mixer->Remove(*this);
    }
}

} // namespace engine
