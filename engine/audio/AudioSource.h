#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AudioMixer;

// Plays a clip, once or in a loop, at a volume of 0..1; one-shot sounds can play over it. Playback advances
// in real time with the mixer (a paused game still plays its sounds). A source plays only while it is active
// and enabled: becoming inactive stops it, and Play on an inactive source is refused.
class AudioSource : public Component {
public:
    static void Reflect();

    // Starts the clip when the source is first created in the scene.
    bool playOnCreate = false;
    // Starts the clip every time the object becomes active (a notice that sounds as it shows).
    bool playOnActivate = false;

    const AudioClipRef& Clip() const { return clip_; }
    // A new clip stops the old one; Play starts it.
    void SetClip(AudioClipRef clip);
    float Volume() const { return volume_; }
    // Clamped to 0..1; not a number counts as 0.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Playback rate of the clip (an engine revving up plays faster and higher), clamped to 0.25..4.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // A gain over the volume for fades (music crossing from one scene to the next), clamped to 0..1. It is
    // separate from the volume so a fade never overwrites the player's volume setting.
    float Fade() const { return fade_; }
    void SetFade(float fade);

    // From the start, also when already playing.
    void Play();
    void Stop();
    // The clip is playing (one-shots do not count).
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    double PlaybackTime() const { return static_cast<double>(position_) / AudioClip::SAMPLE_RATE; }
    // Plays a clip once over whatever the source plays, at the source's volume; Stop ends it too.
    void PlayOneShot(AudioClipRef clip);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AudioMixer;

    struct OneShot {
        AudioClipRef clip;
        size_t position = 0;
    };

    // Adds this source's sound for the next `count` samples into out and advances past them; with no out,
    // only advances.
    void Advance(float* out, size_t count);
    void AdvanceClip(float* out, size_t count, float gain);
    void AdvanceClipPitched(float* out, size_t count, float gain);
    bool CanPlay(const char* what) const;

    AudioClipRef clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float fade_ = 1.0f;
    bool playing_ = false;
    size_t position_ = 0;
    // Between position_ and the next sample while the pitch is not 1.
    double fraction_ = 0.0;
    std::vector<OneShot> oneShots_;
    bool playedOnCreate_ = false;
};

} // namespace engine
