#pragma once

#include "engine/ui/UiRect.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The drawn pictures of the interface, in one image with an index of where each lies
// (assets/pictures/Icons.png and Icons.json, written by tools/icon/MakeIconAtlas.cpp). A name the atlas lacks
// is drawn as its PictureTile instead.
class PictureAtlas {
public:
    // The atlas of the data folder, read on first use; empty (logged) when it is missing or broken.
    static const PictureAtlas& Shared();
    // From an index and an RGBA image already in memory; pictures outside the image are left out (logged).
    static PictureAtlas FromData(const std::string& indexText, std::vector<uint8_t> rgba, int width,
                                 int height);

    // Where the picture lies in the image, in texture coordinates (0 to 1 across, from the top left).
    std::optional<UiRect> Find(std::string_view name) const;
    bool Empty() const { return pictures_.empty(); }
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::map<std::string, UiRect, std::less<>> pictures_;
    std::vector<uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
