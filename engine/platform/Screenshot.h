#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A picture of what the window shows: RGB bytes, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The current context's back buffer, drawn but not yet swapped.
    static Screenshot ReadBackBuffer(int width, int height);
    // False with the reason when the file cannot be written; nothing half-written is left under the name.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;
};

} // namespace engine
