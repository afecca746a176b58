#pragma once

#include "engine/data/JsonCodecFwd.h"

#include <string>

namespace engine {

// A picture named in data (an icon, a sprite). The renderer draws pictures by name; an empty name is none.
struct Picture {
    std::string name;
    bool IsNone() const { return name.empty(); }
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Read and written by engine/data/PictureCodec.h.
template <> struct JsonCodec<Picture>;

} // namespace engine
