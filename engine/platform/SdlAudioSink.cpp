/*
 * Opens SDL's default output as a mono float device and feeds it by queueing instead of through a
 * callback. Each write tops the queue up to a fixed limit and counts what did not fit. The object
 * owns the device and one reference on SDL's audio subsystem, both released in the destructor.
 */
#include "engine/platform/SdlAudioSink.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/SoundLibraryLog.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

namespace {
// Samples per device buffer: about 23 ms at the mixer's rate, well inside the queue's limit.
constexpr Uint16 DEVICE_BUFFER_SAMPLES = 1024;
constexpr double BYTES_PER_SECOND = AudioClip::SAMPLE_RATE * sizeof(float);
} // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(std::string& error) {
    RouteSoundLibraryMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound system (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = DEVICE_BUFFER_SAMPLES;
    // No changes allowed: SDL converts our mono floats to whatever the device plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        error = std::string("no sound device (") + SDL_GetError() + ")";
        // SDL counts subsystem starts, so each failure after a successful start has to give its
        // own back.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would fill and never play.
    SDL_PauseAudioDevice(device, 0);
    Log().info("sound device open on the '{}' audio driver", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<SdlAudioSink>(new SdlAudioSink(device));
}

SdlAudioSink::~SdlAudioSink() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Write(std::span<const float> samples) {
    const size_t limit = static_cast<size_t>(MAX_QUEUED_SECONDS * AudioClip::SAMPLE_RATE);
    const size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(float);
    // The comparison keeps the unsigned subtraction from wrapping. With a limit of 4000 and 3500
    // queued, a write of 1000 passes on 500 and drops 500.
    const size_t taken = std::min(samples.size(), queued < limit ? limit - queued : 0);
    if (taken > 0 &&
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(taken * sizeof(float))) != 0) {
        if (!warnedFailure_) {
            Log().warn("the sound device refused samples ({}); they are dropped", SDL_GetError());
            warnedFailure_ = true;
        }
        // Refused samples are counted here and those over the limit below, so a failed write
        // counts in full.
        dropped_ += taken;
    }
    dropped_ += samples.size() - taken;
}

double SdlAudioSink::QueuedSeconds() const {
    return SDL_GetQueuedAudioSize(device_) / BYTES_PER_SECOND;
}

} // namespace engine
