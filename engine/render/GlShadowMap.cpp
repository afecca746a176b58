/*
 * Renders depth into one texture whose storage is made lazily: the constructor creates only the GL
 * names, and Bind allocates when the size changes, then sets the viewport and clears for the
 * caster draws that follow. A GL context must be current from construction to destruction.
 */
#include "engine/render/GlShadowMap.h"

#include "engine/core/Log.h"

namespace engine {

GlShadowMap::GlShadowMap() {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &texture_);
}

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

bool GlShadowMap::Bind(int size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // size_ is recorded before the driver's answer is known, so a refused size is neither tried
    // nor logged again until a different size is asked for.
    if (size != size_) {
        size_ = size;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Beyond the map counts as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float far[] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        // There is no colour attachment, so colour output has to be switched off for the
        // framebuffer to count as complete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete_) {
            Log().error("the driver refuses a {}x{} shadow map; the sun casts no shadows", size, size);
        }
    }
    if (!complete_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glViewport(0, 0, size, size);
    // glClear obeys the depth mask; if an earlier pass left it off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

} // namespace engine
