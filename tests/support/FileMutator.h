#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace engine {

// Damages a JSON file the ways disks, editors and people do. Half the damage breaks the bytes (flipped and
// lost bytes, cuts, pasted stretches); the other half keeps the file readable and changes its values:
// members dropped or repeated, and values replaced with those readers have choked on (numbers beyond double
// range, negative and extreme whole numbers, wrong types, deep nesting, a long object of keys). Seeded, so a
// failing case comes back with its seed.
class FileMutator {
public:
    explicit FileMutator(uint32_t seed) : random_(seed) {}

    // One to four damages of the text.
    std::string Mutate(std::string text);

private:
    size_t Position(const std::string& text);
    std::string Fragment();
    std::string DamageBytes(std::string text);
    std::string DamageValues(const std::string& text);

    std::mt19937 random_;
};

} // namespace engine
