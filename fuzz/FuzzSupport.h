#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Fuzz inputs log thousands of complaints a second; only a crash matters here.
inline void SilenceLog() {
    engine::Log().set_level(spdlog::level::off);
}

inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
