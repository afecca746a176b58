#pragma once

#include "engine/data/JsonCodecFwd.h"

#include <string>

namespace engine {

// An object template named in data; instantiated through the TemplateLibrary.
struct TemplateRef {
    std::string name;
    bool IsNone() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// Read and written by engine/data/TemplateRefCodec.h.
template <> struct JsonCodec<TemplateRef>;

} // namespace engine
