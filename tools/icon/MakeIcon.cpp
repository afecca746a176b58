// Draws the application icon: a motorbike in side view on a rounded tile, the showroom's warm accent behind
// it. The icon is made of a few shapes measured on a 256-unit grid, so every size is drawn from the same
// description and stays sharp; each pixel is supersampled for smooth edges.
//
//   make_icon OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/SIZExSIZE/apps/showroom.png for each size

#include "IconPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using icon_paint::Over;
using icon_paint::Rgba;

constexpr Rgba TILE_TOP{0.98f, 0.62f, 0.20f, 1.0f};
constexpr Rgba TILE_BOTTOM{0.86f, 0.30f, 0.12f, 1.0f};
constexpr Rgba FLOOR{0.0f, 0.0f, 0.0f, 0.18f};
constexpr Rgba TYRE{0.10f, 0.10f, 0.12f, 1.0f};
constexpr Rgba RIM{0.85f, 0.87f, 0.90f, 1.0f};
constexpr Rgba BODY{0.14f, 0.36f, 0.70f, 1.0f};
constexpr Rgba SEAT{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Rgba CHROME{0.92f, 0.93f, 0.95f, 1.0f};

// Signed distances on the 256-unit grid: negative inside.
float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    const float qx = std::abs(x - cx) - halfW + radius;
    const float qy = std::abs(y - cy) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float Ring(float x, float y, float cx, float cy, float radius, float thickness) {
    return std::abs(Circle(x, y, cx, cy, radius)) - thickness / 2;
}

// A thick line from (ax, ay) to (bx, by).
float Segment(float x, float y, float ax, float ay, float bx, float by, float thickness) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - thickness / 2;
}

Rgba Paint(Rgba below, float distance, Rgba colour) {
    if (distance >= 0) {
        return below;
    }
    return Over(below, colour);
}

// The colour at one point of the 256-unit grid.
Rgba Sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    const float t = y / 256.0f;
    const Rgba tile{TILE_TOP.r + (TILE_BOTTOM.r - TILE_TOP.r) * t,
                    TILE_TOP.g + (TILE_BOTTOM.g - TILE_TOP.g) * t,
                    TILE_TOP.b + (TILE_BOTTOM.b - TILE_TOP.b) * t, 1.0f};
    c = Paint(c, RoundedBox(x, y, 128, 128, 120, 120, 44), tile);
    if (c.a == 0) {
        return c;
    }
    c = Paint(c, RoundedBox(x, y, 128, 196, 100, 6, 6), FLOOR);
    // Wheels.
    for (float cx : {70.0f, 186.0f}) {
        c = Paint(c, Circle(x, y, cx, 160, 34), TYRE);
        c = Paint(c, Ring(x, y, cx, 160, 20, 6), RIM);
        c = Paint(c, Circle(x, y, cx, 160, 6), RIM);
    }
    // Frame, fork and handlebar.
    c = Paint(c, Segment(x, y, 70, 160, 118, 122, 12), CHROME);
    c = Paint(c, Segment(x, y, 186, 160, 164, 92, 11), CHROME);
    c = Paint(c, Segment(x, y, 156, 84, 178, 78, 9), CHROME);
    // Tank and body, seat, engine block.
    c = Paint(c, RoundedBox(x, y, 132, 108, 38, 16, 14), BODY);
    c = Paint(c, RoundedBox(x, y, 92, 100, 30, 8, 7), SEAT);
    c = Paint(c, RoundedBox(x, y, 128, 140, 20, 16, 6), TYRE);
    // Exhaust.
    c = Paint(c, Segment(x, y, 110, 152, 56, 140, 8), CHROME);
    return c;
}

std::vector<uint8_t> Draw(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    const float unit = 256.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            icon_paint::Pixel(Sample, px * unit, py * unit, unit,
                              &pixels[(static_cast<size_t>(py) * size + px) * 4]);
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "%s: size '%s' is not between 8 and 1024\n", argv[0], argv[i]);
            return 2;
        }
        const std::string edge = std::to_string(size);
        const auto folder = root / (edge + "x" + edge) / "apps";
        std::filesystem::create_directories(folder);
        const auto file = folder / "showroom.png";
        const auto pixels = Draw(size);
        if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            return 1;
        }
    }
    return 0;
}
