#pragma once

#include "engine/data/JsonCodec.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound as mono samples in -1..1 at the engine's one sample rate. Clips are made in code (see
// AudioClipLibrary), never changed once made, and shared by every source that plays them.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    double Length() const { return static_cast<double>(samples_.size()) / SAMPLE_RATE; }

private:
    std::string name_;
    std::vector<float> samples_;
};

// What a component holds to name a clip; none when empty.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip is written as its name and read back from the library by name.
template <> struct JsonCodec<AudioClipRef> {
    static std::string TypeName() { return "audio clip"; }
    static Json Write(const AudioClipRef& clip, const WriteContext&) {
        return clip ? Json(clip->Name()) : Json(nullptr);
    }
    static bool Read(AudioClipRef& clip, const Json& j, const ReadContext& ctx, std::string& error);
};

} // namespace engine
