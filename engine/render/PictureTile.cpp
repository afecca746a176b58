#include "engine/render/PictureTile.h"

#include "engine/render/RenderMath.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

namespace {

// FNV-1a: fixed by its definition, unlike std::hash, so tiles look the same everywhere.
constexpr uint32_t FNV_OFFSET = 2166136261u;
constexpr uint32_t FNV_PRIME = 16777619u;
// Saturation and brightness stay in a band where a tile is clearly coloured and its glyph readable.
constexpr float MIN_SATURATION = 0.55f;
constexpr float SATURATION_SPAN = 0.25f;
constexpr float MIN_VALUE = 0.35f;
constexpr float VALUE_SPAN = 0.25f;
// Above this perceived brightness (of the displayed colour) a dark glyph reads better than a light one.
constexpr float LIGHT_TILE_LUMA = 0.6f;

uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = FNV_OFFSET;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * FNV_PRIME;
    }
    return hash;
}

Color FromHsv(float hueDegrees, float saturation, float value) {
    const float c = value * saturation;
    const float h = hueDegrees / 60.0f;
    const float x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f));
    const float m = value - c;
    const int sector = static_cast<int>(h) % 6;
    const float rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    return {rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m, 1.0f};
}

bool IsAsciiAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}

// Words split at anything that is not an ASCII letter or digit, and where a capital follows a small letter
// ("GuardIcon").
std::vector<std::string_view> Words(std::string_view name) {
    std::vector<std::string_view> words;
    size_t start = std::string_view::npos;
    for (size_t i = 0; i <= name.size(); ++i) {
        const bool inWord = i < name.size() && IsAsciiAlnum(name[i]);
        const bool camelBreak =
            inWord && start != std::string_view::npos && std::isupper(name[i]) && std::islower(name[i - 1]);
        if (start != std::string_view::npos && (!inWord || camelBreak)) {
            words.push_back(name.substr(start, i - start));
            start = std::string_view::npos;
        }
        if (inWord && start == std::string_view::npos) {
            start = i;
        }
    }
    return words;
}

std::string GlyphOf(std::string_view name) {
    // A picture in a folder ("icons/bike_sport") is known by its own name.
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    const std::vector<std::string_view> words = Words(name);
    if (words.empty()) {
        return "?";
    }
    std::string glyph(1, static_cast<char>(std::toupper(static_cast<unsigned char>(words[0][0]))));
    if (words.size() > 1) {
        glyph += static_cast<char>(std::toupper(static_cast<unsigned char>(words[1][0])));
    } else if (words[0].size() > 1) {
        glyph += static_cast<char>(std::tolower(static_cast<unsigned char>(words[0][1])));
    }
    return glyph;
}

// "#RRGGBB" as a linear colour, or none when the name is not exactly that.
std::optional<Color> SwatchColor(std::string_view name) {
    if (name.size() != 7 || name[0] != '#') {
        return std::nullopt;
    }
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        unsigned value = 0;
        const char* first = name.data() + 1 + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
        const float srgb = static_cast<float>(value) / 255.0f;
        channels[i] = srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
    }
    return Color{channels[0], channels[1], channels[2], 1.0f};
}

} // namespace

PictureTile PictureTile::ForName(std::string_view name) {
    if (const std::optional<Color> swatch = SwatchColor(name)) {
        return {*swatch, Color::White(), ""};
    }
    const uint32_t hash = Fnv1a(name);
    const float hue = static_cast<float>(hash % 360u);
    const float saturation =
        MIN_SATURATION + SATURATION_SPAN * static_cast<float>((hash >> 9) & 0xffu) / 255.0f;
    const float value = MIN_VALUE + VALUE_SPAN * static_cast<float>((hash >> 17) & 0xffu) / 255.0f;
    PictureTile tile;
    tile.color = FromHsv(hue, saturation, value);
    const Color shown = EncodeGamma(tile.color);
    const float luma = 0.299f * shown.r + 0.587f * shown.g + 0.114f * shown.b;
    tile.glyphColor = luma > LIGHT_TILE_LUMA ? Color::Black() : Color::White();
    tile.glyph = GlyphOf(name);
    return tile;
}

} // namespace engine
