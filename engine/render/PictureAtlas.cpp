/*
 * Loads the picture atlas from its two files and answers where a named picture lies. Shared reads
 * and decodes the files, then hands the text and pixels to FromData, which checks them and turns
 * pixel places into texture coordinates. Every failure ends in an empty atlas or a left-out entry,
 * so callers see it as a name that Find does not know.
 */
#include "engine/render/PictureAtlas.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

// Static, so a program that brings its own copy of the decoder links as well.
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {

namespace {
constexpr const char* INDEX_FILE = "pictures/Icons.json";
constexpr const char* IMAGE_FILE = "pictures/Icons.png";
} // namespace

const PictureAtlas& PictureAtlas::Shared() {
    // Runs once, on the first call. An empty result after a failed read is kept too, so files
    // added later are not picked up while the program runs.
    static const PictureAtlas atlas = [] {
        const std::filesystem::path image = Assets::Root() / IMAGE_FILE;
        std::ifstream index(Assets::Root() / INDEX_FILE);
        std::stringstream text;
        text << index.rdbuf();
        int width = 0;
        int height = 0;
        int channels = 0;
        // The last argument asks for four channels whatever the file holds, which is why the size
        // below is width * height * 4 and channels goes unused.
        unsigned char* pixels = stbi_load(image.c_str(), &width, &height, &channels, 4);
        if (!index || !pixels) {
            Log().warn("the picture atlas ({}) cannot be read; pictures show as tiles", image.string());
            // The index alone may have failed, so decoded pixels can still be held here; freeing
            // null does nothing.
            stbi_image_free(pixels);
            return PictureAtlas{};
        }
        std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * height * 4);
        stbi_image_free(pixels);
        return FromData(text.str(), std::move(rgba), width, height);
    }();
    return atlas;
}

PictureAtlas PictureAtlas::FromData(const std::string& indexText, std::vector<uint8_t> rgba, int width,
                                    int height) {
    PictureAtlas atlas;
    const std::optional<Json> index = Assets::ParseJson(indexText, INDEX_FILE);
    // The byte count must match the stated size exactly, since users of Pixels() have only Width()
    // and Height() to go by.
    if (!index || !index->is_object() || !index->contains("pictures") || !(*index)["pictures"].is_object() ||
        width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log().warn("the picture atlas's index or image is not usable; pictures show as tiles");
        return atlas;
    }
    for (const auto& [name, place] : (*index)["pictures"].items()) {
        const bool fourNumbers =
            place.is_array() && place.size() == 4 &&
            std::all_of(place.begin(), place.end(), [](const Json& v) { return v.is_number(); });
        // One bad entry costs only its own picture; the rest of the index still loads.
        if (!fourNumbers) {
            Log().warn("picture atlas: '{}' has no place [x, y, width, height]", name);
            continue;
        }
        const float x = place[0].get<float>();
        const float y = place[1].get<float>();
        const float w = place[2].get<float>();
        const float h = place[3].get<float>();
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) {
            Log().warn("picture atlas: '{}' lies outside the {}x{} image", name, width, height);
            continue;
        }
        const Vec2 size(static_cast<float>(width), static_cast<float>(height));
        // Dividing by the image size gives 0..1 coordinates: [128, 0, 64, 64] in a 512x512 image
        // becomes min (0.25, 0) and size (0.125, 0.125).
        atlas.pictures_[name] = UiRect{Vec2(x, y) / size, Vec2(w, h) / size};
    }
    atlas.rgba_ = std::move(rgba);
    atlas.width_ = width;
    atlas.height_ = height;
    return atlas;
}

std::optional<UiRect> PictureAtlas::Find(std::string_view name) const {
    // The map's std::less<> compares a string_view with its keys directly, so no temporary string
    // is built.
    const auto found = pictures_.find(name);
    if (found == pictures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace engine
