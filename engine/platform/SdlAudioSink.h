#pragma once

#include "engine/audio/AudioSink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The sound device: the mixer's samples queued to SDL's default output. The queue is held to about
// MAX_QUEUED_SECONDS, so that sound keeps up with the picture after a stall; samples that would go past it
// are dropped.
class SdlAudioSink final : public AudioSink {
public:
    static constexpr double MAX_QUEUED_SECONDS = 0.1;

    // Nothing, with the reason in `error`, when there is no sound device to open.
    static std::unique_ptr<SdlAudioSink> Open(std::string& error);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void Write(std::span<const float> samples) override;

    // Sound queued and not yet played.
    double QueuedSeconds() const;
    size_t SamplesDropped() const { return dropped_; }

private:
    explicit SdlAudioSink(uint32_t device) : device_(device) {}

    uint32_t device_;
    size_t dropped_ = 0;
    bool warnedFailure_ = false;
};

} // namespace engine
