/*
 * Turns the quality number into one of three fixed presets, which Renderer::BuildFrame stores in
 * the frame.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

RenderQuality RenderQuality::ForLevel(int level) {
    if (level <= 0) {
        return {0.5f, 0, false, false, 0};
    }
    if (level == 1) {
        return {1.0f, 2048, false, true, 2};
    }
    return {1.0f, 4096, true, true, 4};
}

} // namespace engine
