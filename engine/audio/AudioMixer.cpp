/*
 * Turns each frame's real time into a number of samples, lets the registered sources add their
 * sound into one buffer and passes that to the sink. Sources come and go through Add and Remove as
 * they activate and deactivate, and report each start to Record, whose bounded history answers
 * WasPlayed and TimesPlayed. The sink is never null: it starts out silent and SetSink refuses
 * null, so Mix uses it unchecked.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(World& world) : world_(world), sink_(std::make_unique<SilentSink>()) {}

void AudioMixer::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Draw) {
        return;
    }
    const double seconds = std::min(world_.GetTime().unscaledDeltaTime, Time::MAXIMUM_DELTA_TIME);
    // At 144 frames a second a frame is worth 306.25 samples: three frames mix 306 each and the
    // fourth, with the carry grown to a whole sample, 307.
    const double wanted = seconds * AudioClip::SAMPLE_RATE + carry_;
    const double whole = std::floor(wanted);
    carry_ = wanted - whole;
    Mix(static_cast<size_t>(whole));
}

void AudioMixer::SetSink(std::unique_ptr<AudioSink> sink) {
    if (!sink) {
        Log().warn("audio output without a sink refused; the current one stays");
        return;
    }
    sink_ = std::move(sink);
}

void AudioMixer::Add(AudioSource& source) {
    sources_.emplace_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    // Also sweeps out refs that no longer point at a source; until then Mix skips them.
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return s.Get() == &source || !s; });
}

void AudioMixer::Record(const AudioClip& clip, const AudioSource& source) {
    PlayedSound played{clip.Name(), source.GetGameObject().Path(), world_.GetTime().realtimeSinceStartup};
    Log().debug("sound '{}' from '{}'", played.clip, played.source);
    played_.push_back(std::move(played));
    if (played_.size() > PLAYED_KEPT) {
        played_.pop_front();
    }
}

bool AudioMixer::WasPlayed(std::string_view clip) const {
    return TimesPlayed(clip) > 0;
}

size_t AudioMixer::TimesPlayed(std::string_view clip) const {
    return static_cast<size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& p) { return p.clip == clip; }));
}

void AudioMixer::Mix(size_t samples) {
    // Zeroed each time because sources add to what is there. Unheard it stays zero, but still has
    // the length the sink counts.
    buffer_.assign(samples, 0.0f);
    if (samples == 0) {
        return;
    }
    // Unheard (headless), the sources only move on through their clips, exactly as far as when mixed.
    const bool heard = sink_->Heard();
    for (const Ref<AudioSource>& ref : sources_) {
        if (AudioSource* source = ref.Get()) {
            source->Advance(heard ? buffer_.data() : nullptr, samples);
        }
    }
    if (heard) {
        for (float& s : buffer_) {
            s = std::clamp(s, -1.0f, 1.0f);
        }
    }
    sink_->Write(buffer_);
}

} // namespace engine
