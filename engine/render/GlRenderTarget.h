#pragma once

#include "engine/render/GlApi.h"

namespace engine {

// Off-screen colour and depth-stencil buffers for drawing the scene at a lower resolution than the window's,
// stretched over the window afterwards, or at the window's with several samples a pixel, resolved into it.
class GlRenderTarget {
public:
    GlRenderTarget();
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Draws go here from now on, at that size and samples a pixel (0: one, unfiltered; the buffers follow
    // changes). False, with the window's buffer bound again, when the driver will not make them.
    bool Bind(int width, int height, int samples = 0);
    // Stretches what was drawn over the window's buffer and binds that for what follows.
    void BlitToWindow(int windowWidth, int windowHeight) const;

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool complete_ = false;
};

} // namespace engine
