#include "engine/render/GlSceneRenderer.h"

#include "engine/render/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

constexpr MeshShape ALL_SHAPES[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere,
                                    MeshShape::Capsule, MeshShape::Plane};
// A sun lower than this over the horizon would stretch shadows out of sight; it casts none.
constexpr float MIN_SHADOW_SUN_HEIGHT = 0.05f;
// Shadows sit just above the ground they fall on, so the ground does not hide them.
constexpr float SHADOW_LIFT = 0.002f;

const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Lambert lighting in linear colour, encoded for the display at the end. Unlit draws (shadows) take the
// colour as it is.
const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform bool uLit;
uniform vec3 uToSun;
uniform vec3 uRadiance;
uniform vec3 uAmbient;
uniform float uInverseGamma;
out vec4 fragColor;
void main() {
    if (!uLit) {
        fragColor = uColor;
        return;
    }
    float lambert = max(dot(normalize(vNormal), uToSun), 0.0);
    vec3 linear = clamp(uColor.rgb * (uAmbient + uRadiance * lambert), 0.0, 1.0);
    fragColor = vec4(pow(linear, vec3(uInverseGamma)), uColor.a);
}
)";

} // namespace

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create() {
    auto meshProgram = GlProgram::Build("lit mesh", VERTEX_SHADER, FRAGMENT_SHADER);
    auto text = meshProgram ? GlTextPainter::Create() : nullptr;
    if (!text) {
        return nullptr;
    }
    return std::unique_ptr<GlSceneRenderer>(new GlSceneRenderer(std::move(meshProgram), std::move(text)));
}

GlSceneRenderer::GlSceneRenderer(std::unique_ptr<GlProgram> meshProgram, std::unique_ptr<GlTextPainter> text)
    : meshProgram_(std::move(meshProgram)), text_(std::move(text)),
      modelUniform_(meshProgram_->Uniform("uModel")),
      viewProjectionUniform_(meshProgram_->Uniform("uViewProjection")),
      normalMatrixUniform_(meshProgram_->Uniform("uNormalMatrix")),
      colorUniform_(meshProgram_->Uniform("uColor")), litUniform_(meshProgram_->Uniform("uLit")),
      toSunUniform_(meshProgram_->Uniform("uToSun")), radianceUniform_(meshProgram_->Uniform("uRadiance")),
      ambientUniform_(meshProgram_->Uniform("uAmbient")),
      inverseGammaUniform_(meshProgram_->Uniform("uInverseGamma")) {
    for (MeshShape shape : ALL_SHAPES) {
        meshes_[static_cast<size_t>(shape)] = std::make_unique<GlMesh>(BuildShapeMesh(shape));
    }
}

void GlSceneRenderer::Draw(const RenderFrame& frame) {
    const int width = std::max(1, static_cast<int>(frame.screenSize.x));
    const int height = std::max(1, static_cast<int>(frame.screenSize.y));
    int drawWidth = width;
    int drawHeight = height;
    bool scaled = false;
    if (frame.quality.resolutionScale < 1.0f) {
        const int w = std::max(1, static_cast<int>(std::lround(width * frame.quality.resolutionScale)));
        const int h = std::max(1, static_cast<int>(std::lround(height * frame.quality.resolutionScale)));
        if (scaledTarget_.Bind(w, h)) {
            scaled = true;
            drawWidth = w;
            drawHeight = h;
        }
    }
    glViewport(0, 0, drawWidth, drawHeight);
    const Color background = EncodeGamma(frame.background);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Our meshes wind along their outward normals, which in a left-handed frame is clockwise on screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        meshProgram_->Use();
        const Mat4 viewProjection = frame.projection * frame.view;
        glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Vec3 toSun = -glm::normalize(frame.sun.direction);
        glUniform3fv(toSunUniform_, 1, glm::value_ptr(toSun));
        glUniform3fv(radianceUniform_, 1, glm::value_ptr(frame.sun.radiance));
        glUniform3fv(ambientUniform_, 1, glm::value_ptr(frame.sun.ambient));
        glUniform1f(inverseGammaUniform_, 1.0f / DISPLAY_GAMMA);
        glUniform1i(litUniform_, 1);
        DrawMeshes(frame.meshes.Opaque());
        if (frame.quality.planarShadows) {
            DrawShadows(frame);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawMeshes(frame.meshes.Transparent());
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    if (scaled) {
        scaledTarget_.BlitToWindow(width, height);
    }
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    text_->Draw(frame.labels, frame.screenSize);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void GlSceneRenderer::DrawMeshes(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        DrawOne(item.shape, item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), item.color);
    }
}

void GlSceneRenderer::DrawShadows(const RenderFrame& frame) {
    const SunLight& sun = frame.sun;
    const Vec3 direction = glm::normalize(sun.direction);
    if (direction.y > -MIN_SHADOW_SUN_HEIGHT || sun.shadowStrength <= 0.0f) {
        return;
    }
    const Mat4 flatten = PlanarShadowMatrix(direction, sun.shadowPlaneHeight + SHADOW_LIFT);
    const Color shadow{0.0f, 0.0f, 0.0f, std::min(sun.shadowStrength, 1.0f)};
    // The stencil lets each pixel be darkened once; flattening may turn triangles over, so none are culled.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(litUniform_, 0);
    for (const DrawItem& item : frame.meshes.Opaque()) {
        if (item.castsShadow) {
            DrawOne(item.shape, flatten * item.model, glm::mat3(1.0f), shadow);
        }
    }
    glUniform1i(litUniform_, 1);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
}

void GlSceneRenderer::DrawOne(MeshShape shape, const Mat4& model, const glm::mat3& normalMatrix,
                              const Color& color) {
    glUniformMatrix4fv(modelUniform_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(normalMatrixUniform_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(colorUniform_, color.r, color.g, color.b, color.a);
    meshes_[static_cast<size_t>(shape)]->Draw();
}

} // namespace engine
