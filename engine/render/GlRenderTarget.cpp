/*
 * Keeps one framebuffer with a colour and a depth-stencil renderbuffer, whose storage is made on
 * the first Bind of a new size. Bind comes before the drawing and BlitToWindow after it, since the
 * blit reads the size the last Bind stored.
 */
#include "engine/render/GlRenderTarget.h"

#include "engine/core/Log.h"

namespace engine {

GlRenderTarget::GlRenderTarget() {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depthStencil_);
}

GlRenderTarget::~GlRenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depthStencil_);
}

bool GlRenderTarget::Bind(int width, int height, int samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The request is remembered even if the driver refuses it, so repeating it each frame neither
    // allocates nor logs again; complete_ keeps the answer until a value changes.
    if (width != width_ || height != height_ || samples != samples_) {
        width_ = width;
        height_ = height;
        samples_ = samples;
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil_);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete_) {
            Log().error(
                "the driver refuses a {}x{} off-screen buffer of {} samples; drawing straight to the window",
                width, height, samples);
        }
    }
    if (!complete_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return complete_;
}

void GlRenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied. A 960x540 buffer is stretched to 1920x1080 with linear filtering;
    // with several samples GL demands equal sizes, so the caller must then pass the size given to
    // Bind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
