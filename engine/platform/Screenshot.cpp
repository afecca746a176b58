/*
 * Copies the back buffer into memory as tightly packed RGB rows and saves such a picture as a PNG.
 * The read needs a current GL context and must come before the swap, after which the back buffer's
 * contents are undefined. It leaves the default framebuffer bound for reading and the pack
 * alignment at 1.
 */
#include "engine/platform/Screenshot.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
constexpr int CHANNELS = 3;
}

Screenshot Screenshot::ReadBackBuffer(int width, int height) {
    Screenshot shot;
    shot.width = std::max(width, 0);
    shot.height = std::max(height, 0);
    const size_t row = static_cast<size_t>(shot.width) * CHANNELS;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(shot.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // The default alignment of 4 pads rows: a row 5 pixels wide takes 15 bytes but would be
    // written as 16, past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom, image files from the top.
    shot.rgb.resize(bottomUp.size());
    for (int y = 0; y < shot.height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                    shot.rgb.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<size_t>(shot.height - 1 - y)));
    }
    return shot;
}

bool Screenshot::WritePng(const std::filesystem::path& file, std::string& error) const {
    if (width <= 0 || height <= 0) {
        error = "the picture is empty";
        return false;
    }
    // Written beside the target and renamed over it, so a failed write leaves no broken file behind.
    std::filesystem::path partial = file;
    partial += ".partial";
    if (!stbi_write_png(partial.c_str(), width, height, CHANNELS, rgb.data(), width * CHANNELS)) {
        error = "cannot write '" + partial.string() + "'";
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove() overwrites the error code.
        error = "cannot write '" + file.string() + "': " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace engine
