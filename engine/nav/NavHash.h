#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

// FNV-1a, 64 bits: the same on every run, for cache keys and checksums (not for security).
class NavHash {
public:
    NavHash& Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * PRIME;
        }
        return *this;
    }
    NavHash& Add(std::string_view text) { return Add(text.data(), text.size()); }
    template <class T>
    requires std::is_trivially_copyable_v<T> NavHash& Add(const T& value) {
        return Add(&value, sizeof value);
    }

    std::uint64_t Value() const { return value_; }

private:
    static constexpr std::uint64_t PRIME = 1099511628211ull;
    std::uint64_t value_ = 14695981039346656037ull;
};

} // namespace engine
