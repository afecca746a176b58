#pragma once

#include "engine/render/GlApi.h"

namespace engine {

// The sun's depth as seen from the sun, in a square depth texture that the lit shader compares against
// (hardware depth comparison, so a filtered look-up gives the lit share of four texels).
class GlShadowMap {
public:
    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Draws go into the map from now on, at that size (remade when the size changes), cleared to the far
    // plane. False, with the window's buffer bound again, when the driver will not make it.
    bool Bind(int size);
    GLuint Texture() const { return texture_; }
    int Size() const { return size_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
    bool complete_ = false;
};

} // namespace engine
