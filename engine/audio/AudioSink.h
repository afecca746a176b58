#pragma once

#include <cstddef>
#include <span>

namespace engine {

// Where the mixer's output goes. Once per frame the mixer hands over that frame's share of sound: mono float
// samples in -1..1 at AudioClip::SAMPLE_RATE, as many as the frame's real time lasts. A sound device queues
// them; headless they are dropped.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(std::span<const float> samples) = 0;
    // False when nothing written is ever heard: the mixer then only advances playback and hands over silence.
    virtual bool Heard() const { return true; }
};

// Headless output: nothing is heard, but playback still advances, and the count shows how far.
class SilentSink final : public AudioSink {
public:
    void Write(std::span<const float> samples) override { written_ += samples.size(); }
    bool Heard() const override { return false; }
    size_t SamplesWritten() const { return written_; }

private:
    size_t written_ = 0;
};

} // namespace engine
