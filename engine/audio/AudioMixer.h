#pragma once

#include "engine/audio/AudioSink.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// One start of a sound: the clip, the object that played it and when (real seconds since the world began).
struct PlayedSound {
    std::string clip;
    std::string source;
    double realTime = 0.0;
};

// Mixes the playing sources once a frame and hands the result to its sink. It runs last in the frame, so a
// sound started anywhere in the frame is heard from that frame on; it mixes as many samples as the frame's
// real time lasts (a stall longer than Time::MAXIMUM_DELTA_TIME is not caught up), whatever the time scale.
// Sources add up and the sum is clipped to -1..1.
//
// Headless the sink is silent; the platform layer plugs its sound device in with SetSink.
class AudioMixer : public WorldSystem {
public:
    explicit AudioMixer(World& world);

    void RunPhase(FramePhase phase) override;

    void SetSink(std::unique_ptr<AudioSink> sink);
    AudioSink& Sink() { return *sink_; }
    // Sources active in the scene, in activation order.
    size_t SourceCount() const { return sources_.size(); }
    // The latest starts of sounds, oldest first (at most PLAYED_KEPT), for tests and the debug log: what was
    // heard and when, also headless where the sink is silent.
    const std::deque<PlayedSound>& Played() const { return played_; }
    bool WasPlayed(std::string_view clip) const;
    // How many of the kept starts are of the clip.
    size_t TimesPlayed(std::string_view clip) const;
    static constexpr size_t PLAYED_KEPT = 256;

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Record(const AudioClip& clip, const AudioSource& source);
    void Mix(size_t samples);

    World& world_;
    std::vector<Ref<AudioSource>> sources_;
    std::unique_ptr<AudioSink> sink_;
    std::vector<float> buffer_;
    std::deque<PlayedSound> played_;
    // Fractions of a sample left over from earlier frames, so no time is lost to rounding.
    double carry_ = 0.0;
};

} // namespace engine
