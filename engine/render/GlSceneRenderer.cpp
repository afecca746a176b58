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

// Every mesh is an instance of its shape: placement, normal matrix and colour come with the instance.
const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Lambert lighting in linear colour, encoded for the display at the end. Unlit draws (shadows) take the
// colour as it is.
const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform bool uLit;
uniform vec3 uToSun;
uniform vec3 uRadiance;
uniform vec3 uAmbient;
uniform float uInverseGamma;
out vec4 fragColor;
void main() {
    if (!uLit) {
        fragColor = vColor;
        return;
    }
    float lambert = max(dot(normalize(vNormal), uToSun), 0.0);
    vec3 linear = clamp(vColor.rgb * (uAmbient + uRadiance * lambert), 0.0, 1.0);
    fragColor = vec4(pow(linear, vec3(uInverseGamma)), vColor.a);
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
      viewProjectionUniform_(meshProgram_->Uniform("uViewProjection")),
      litUniform_(meshProgram_->Uniform("uLit")), toSunUniform_(meshProgram_->Uniform("uToSun")),
      radianceUniform_(meshProgram_->Uniform("uRadiance")),
      ambientUniform_(meshProgram_->Uniform("uAmbient")),
      inverseGammaUniform_(meshProgram_->Uniform("uInverseGamma")) {
    for (MeshShape shape : ALL_SHAPES) {
        const ShapeMesh mesh = BuildShapeMesh(shape);
        float radius = 0.0f;
        for (const MeshVertex& vertex : mesh.vertices) {
            radius = std::max(radius, glm::length(vertex.position));
        }
        boundingRadii_[static_cast<size_t>(shape)] = radius;
        meshes_[static_cast<size_t>(shape)] = std::make_unique<GlMesh>(mesh);
    }
    glGenBuffers(1, &instanceBuffer_);
}

GlSceneRenderer::~GlSceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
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
        const Batches batches = BuildBatches(frame, viewProjection);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                     instances_.data(), GL_STREAM_DRAW);
        DrawBatches(batches.opaque);
        if (!batches.shadows.empty()) {
            DrawShadows(batches.shadows);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawBatches(batches.transparent);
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

namespace {

// The six planes of the view volume, each pointing inwards with a unit normal (x, y, z) and offset w.
std::array<Vec4, 6> FrustumPlanes(const Mat4& viewProjection) {
    const Mat4 m = glm::transpose(viewProjection);
    std::array<Vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                  m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vec4& plane : planes) {
        plane /= glm::length(Vec3(plane));
    }
    return planes;
}

// Conservative: a sphere round the placed shape, kept unless it lies wholly outside one plane. The matrix
// may shear (a flattened shadow, a scaled child of a turned parent), so it stretches the sphere by at most
// the root of its columns' squared lengths.
bool MayBeSeen(const std::array<Vec4, 6>& planes, const Mat4& model, float radius) {
    const Vec3 centre(model[3]);
    const glm::mat3 m(model);
    const float stretch = std::sqrt(glm::dot(m[0], m[0]) + glm::dot(m[1], m[1]) + glm::dot(m[2], m[2]));
    const float reach = radius * stretch;
    return std::all_of(planes.begin(), planes.end(),
                       [&](const Vec4& plane) { return glm::dot(Vec3(plane), centre) + plane.w >= -reach; });
}

} // namespace

void GlSceneRenderer::AddInstance(std::vector<Batch>& batches, MeshShape shape,
                                  const MeshInstance& instance) {
    // Consecutive meshes of one shape share a draw, so the order the frame asks for is kept.
    if (batches.empty() || batches.back().shape != shape) {
        batches.push_back({shape, instances_.size(), 0});
    }
    instances_.push_back(instance);
    ++batches.back().count;
}

GlSceneRenderer::Batches GlSceneRenderer::BuildBatches(const RenderFrame& frame, const Mat4& viewProjection) {
    instances_.clear();
    Batches batches;
    const std::array<Vec4, 6> planes = FrustumPlanes(viewProjection);
    const auto add = [&](std::vector<Batch>& to, const DrawItem& item, const Mat4& model,
                         const glm::mat3& normalMatrix, const Color& color) {
        if (MayBeSeen(planes, model, boundingRadii_[static_cast<size_t>(item.shape)])) {
            AddInstance(to, item.shape, {model, normalMatrix, color});
        }
    };
    const auto lit = [](const Mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); };
    for (const DrawItem& item : frame.meshes.Opaque()) {
        add(batches.opaque, item, item.model, lit(item.model), item.color);
    }
    const SunLight& sun = frame.sun;
    const Vec3 direction = glm::normalize(sun.direction);
    if (frame.quality.planarShadows && direction.y <= -MIN_SHADOW_SUN_HEIGHT && sun.shadowStrength > 0.0f) {
        const Mat4 flatten = PlanarShadowMatrix(direction, sun.shadowPlaneHeight + SHADOW_LIFT);
        const Color shadow{0.0f, 0.0f, 0.0f, std::min(sun.shadowStrength, 1.0f)};
        for (const DrawItem& item : frame.meshes.Opaque()) {
            if (item.castsShadow) {
                // Culled by where the shadow falls, not by where its caster stands.
                add(batches.shadows, item, flatten * item.model, glm::mat3(1.0f), shadow);
            }
        }
    }
    for (const DrawItem& item : frame.meshes.Transparent()) {
        add(batches.transparent, item, item.model, lit(item.model), item.color);
    }
    return batches;
}

void GlSceneRenderer::DrawBatches(const std::vector<Batch>& batches) {
    for (const Batch& batch : batches) {
        meshes_[static_cast<size_t>(batch.shape)]->DrawInstances(instanceBuffer_, batch.first,
                                                                 static_cast<GLsizei>(batch.count));
    }
}

void GlSceneRenderer::DrawShadows(const std::vector<Batch>& shadows) {
    // The stencil lets each pixel be darkened once; flattening may turn triangles over, so none are culled.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(litUniform_, 0);
    DrawBatches(shadows);
    glUniform1i(litUniform_, 1);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
}

} // namespace engine
