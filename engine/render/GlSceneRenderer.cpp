#include "engine/render/GlSceneRenderer.h"

#include "engine/render/RenderMath.h"
#include "engine/render/RoomLight.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace engine {

namespace {

constexpr MeshShape ALL_SHAPES[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere,
                                    MeshShape::Capsule, MeshShape::Plane};

// Shapes with a curved outline, drawn at several details.
bool IsRound(MeshShape shape) {
    return shape == MeshShape::Cylinder || shape == MeshShape::Sphere || shape == MeshShape::Capsule;
}

// A sun lower than this over the horizon would stretch shadows out of sight; it casts none.
constexpr float MIN_SHADOW_SUN_HEIGHT = 0.05f;
// The shadow map covers a sphere this wide round a point this far ahead of the camera, and takes in casters
// up to SHADOW_REACH metres further towards the sun.
constexpr float SHADOW_RADIUS = 24.0f;
constexpr float SHADOW_AHEAD = 14.0f;
constexpr float SHADOW_REACH = 40.0f;
// The depth the map spans along the light; how much further than its sphere a caster is kept for the
// texels a look-up filters over, the normal offset and the map's snapping.
constexpr float SHADOW_DEPTH_RANGE = 2.0f * SHADOW_RADIUS + SHADOW_REACH;
constexpr float SHADOW_CULL_MARGIN = 0.25f;
// A room's lamp light fades out over this many metres each side of its box's faces (the lit shader's
// smoothstep), and is tested this much further out still, for rounding.
constexpr float ROOM_EDGE = 0.05f;
constexpr float ROOM_SLACK = 0.1f;
static_assert(RoomLight::MAX_ROOMS <= (1 << GlMesh::ROOM_INDEX_BITS) &&
                  RoomLight::MAX_ROOMS < (1 << GlMesh::ROOM_COUNT_BITS) &&
                  GlMesh::ROOM_COUNT_BITS + GlMesh::ROOM_INDEX_BITS * RoomLight::MAX_ROOMS <= 32,
              "the rooms of a mesh no longer fit their packing");
// How many times a lit pixel looks the shadow map up: without a map, with one, with soft shadows.
constexpr std::array<int, 3> SHADOW_TAP_COUNTS = {0, 1, 4};
// A surface looks its shadow map up this many texels out along its normal, so it does not shadow itself.
constexpr float SHADOW_NORMAL_OFFSET_TEXELS = 1.5f;

// Every mesh is an instance of its shape: placement, normal matrix, colour and surface come with the
// instance.
const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec2 aSurface;
layout(location = 11) in uint aRooms;
// The depth pass runs this same shader: both must put every vertex at the very same depth.
invariant gl_Position;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vSun;
out vec4 vColor;
out vec2 vSurface;
flat out uint vRooms;
void main() {
    vRooms = aRooms;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vSurface = aSurface;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vSun = uSunViewProjection * (world + vec4(normalize(vNormal) * uShadowNormalOffset, 0.0));
    gl_Position = uViewProjection * world;
}
)";

// Per-pixel lighting in linear colour, encoded for the display at the end: the sky's light from above and
// the ground's from below, the sun's diffuse light and (when asked) its highlight, both taken away where the
// shadow map says the sun is hidden (or, without a shadow map, inside a room), the rooms' lamp light, a sheen
// of the sky on glossy surfaces, the material's own glow, then haze with distance. Built once for each way of
// shadowing (SHADOW_TAPS look-ups of the map: 0, 1 or 4) with and without highlights (SPECULAR): the software
// rasteriser runs both sides of every branch, so what a quality level leaves out is not in its shader.
const char* const FRAGMENT_SHADER = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vSun;
in vec4 vColor;
in vec2 vSurface;
flat in uint vRooms;
uniform vec3 uToSun;
uniform vec3 uRadiance;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uCameraPosition;
uniform float uInverseGamma;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform float uFogDensity;
// RoomLight::MAX_ROOMS.
const int MAX_ROOMS = 8;
uniform vec3 uRoomMin[MAX_ROOMS];
uniform vec3 uRoomMax[MAX_ROOMS];
uniform vec3 uRoomLight[MAX_ROOMS];
out vec4 fragColor;
// The lamp light of the rooms this point is in; `inside` how far it is in one (soft over a few centimetres,
// so a wall's inner face is lit and its outer face is not). Only the mesh's rooms are looked at (GlMesh.h
// packs them): the others lie too far off to give it any.
vec3 RoomLight(out float inside) {
    vec3 light = vec3(0.0);
    inside = 0.0;
    int count = int(vRooms & 15u);
    for (int k = 0; k < count; ++k) {
        int i = int((vRooms >> uint(4 + 3 * k)) & 7u);
        vec3 d = min(vWorld - uRoomMin[i], uRoomMax[i] - vWorld);
        float share = smoothstep(-0.05, 0.05, min(min(d.x, d.y), d.z));
        light += uRoomLight[i] * share;
        inside = max(inside, share);
    }
    return light;
}
float SunVisible() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = vSun.xyz / vSun.w * 0.5 + 0.5;
    if (p.z >= 1.0) {
        return 1.0;
    }
#if SHADOW_TAPS == 1
    float lit = texture(uShadowMap, p);
#else
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-0.75, -0.75, 0.0) * vec3(texel, 1.0)) +
                        texture(uShadowMap, p + vec3(0.75, -0.75, 0.0) * vec3(texel, 1.0)) +
                        texture(uShadowMap, p + vec3(-0.75, 0.75, 0.0) * vec3(texel, 1.0)) +
                        texture(uShadowMap, p + vec3(0.75, 0.75, 0.0) * vec3(texel, 1.0)));
#endif
    return mix(1.0, lit, uShadowStrength);
#endif
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float gloss = vSurface.y;
    float lambert = max(dot(n, uToSun), 0.0);
    float inside;
    vec3 room = RoomLight(inside);
    float sun = lambert > 0.0 ? SunVisible() : 1.0;
#if SHADOW_TAPS == 0
    sun *= 1.0 - inside;
#endif
    vec3 light = uAmbient * (0.8 + 0.25 * n.y) + uRadiance * lambert * sun + room * (0.7 + 0.3 * n.y);
    vec3 linear = vColor.rgb * light;
#if SPECULAR
    if (gloss > 0.0 && lambert > 0.0) {
        vec3 halfway = normalize(uToSun + toEye);
        float shininess = mix(12.0, 160.0, gloss);
        linear += uRadiance * sun * gloss * pow(max(dot(n, halfway), 0.0), shininess);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
        linear += uSky * gloss * rim * 0.35;
    }
#endif
    linear = mix(linear, vColor.rgb, vSurface.x);
    float haze = 1.0 - exp(-uFogDensity * length(vWorld - uCameraPosition));
    linear = mix(clamp(linear, 0.0, 1.0), uFogColor, haze);
    fragColor = vec4(pow(linear, vec3(uInverseGamma)), vColor.a);
}
)";

// Depth only: the sun's map, and the camera's depth laid down before the opaque meshes are lit.
const char* const DEPTH_FRAGMENT_SHADER = R"(#version 330 core
void main() {
}
)";

// Depth only, from the sun.
const char* const SHADOW_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uSunViewProjection;
void main() {
    gl_Position = uSunViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// One triangle over the whole screen, at the far plane: each pixel's view ray picks its colour between the
// horizon and the zenith, with the sun's disc and glow where the ray meets it, and stars once the sky is
// dark.
const char* const SKY_VERTEX_SHADER = R"(#version 330 core
out vec2 vScreen;
void main() {
    vec2 corners[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vScreen = corners[gl_VertexID];
    gl_Position = vec4(vScreen, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT_SHADER = R"(#version 330 core
in vec2 vScreen;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uRadiance;
uniform float uInverseGamma;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vScreen, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vScreen, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = ray.y;
    vec3 colour = up >= 0.0 ? mix(uHorizon, uSky, pow(up, 0.55)) : uHorizon * (1.0 - 0.35 * min(-up * 4.0, 1.0));
    float towardsSun = max(dot(ray, uToSun), 0.0);
    colour += uRadiance * (0.25 * pow(towardsSun, 24.0) + smoothstep(0.9993, 0.9997, towardsSun));
    // A few directions in every thousand hold a star, fixed to the sky; they fade in as it darkens.
    float darkness = 1.0 - smoothstep(0.01, 0.06, dot(uSky, vec3(0.2126, 0.7152, 0.0722)));
    if (darkness > 0.0 && up > 0.08) {
        float seed = fract(sin(dot(floor(ray * 450.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        colour += vec3(0.85, 0.88, 1.0) * darkness * step(0.9985, seed) * smoothstep(0.08, 0.25, up);
    }
    fragColor = vec4(pow(clamp(colour, 0.0, 1.0), vec3(uInverseGamma)), 1.0);
}
)";

} // namespace

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create() {
    Programs programs{{},
                      GlProgram::Build("shadow map", SHADOW_VERTEX_SHADER, DEPTH_FRAGMENT_SHADER),
                      GlProgram::Build("depth", VERTEX_SHADER, DEPTH_FRAGMENT_SHADER),
                      GlProgram::Build("sky", SKY_VERTEX_SHADER, SKY_FRAGMENT_SHADER)};
    bool built = programs.shadow && programs.depth && programs.sky;
    for (size_t taps = 0; taps < SHADOW_TAP_COUNTS.size(); ++taps) {
        for (size_t specular = 0; specular < 2; ++specular) {
            const std::string source = "#version 330 core\n#define SHADOW_TAPS " +
                                       std::to_string(SHADOW_TAP_COUNTS[taps]) + "\n#define SPECULAR " +
                                       std::to_string(specular) + "\n" + FRAGMENT_SHADER;
            auto& program = programs.lit[taps][specular];
            program = GlProgram::Build("lit mesh", VERTEX_SHADER, source.c_str());
            built = built && program;
        }
    }
    auto text = built ? GlTextPainter::Create() : nullptr;
    if (!text) {
        return nullptr;
    }
    return std::unique_ptr<GlSceneRenderer>(new GlSceneRenderer(std::move(programs), std::move(text)));
}

GlSceneRenderer::GlSceneRenderer(Programs programs, std::unique_ptr<GlTextPainter> text)
    : programs_(std::move(programs)), text_(std::move(text)) {
    for (MeshShape shape : ALL_SHAPES) {
        const size_t levels = IsRound(shape) ? DETAIL_SEGMENTS.size() : 1;
        for (size_t level = 0; level < levels; ++level) {
            const ShapeMesh mesh = BuildShapeMesh(shape, DETAIL_SEGMENTS[level]);
            if (level == 0) {
                float radius = 0.0f;
                for (const MeshVertex& vertex : mesh.vertices) {
                    radius = std::max(radius, glm::length(vertex.position));
                }
                boundingRadii_[static_cast<size_t>(shape)] = radius;
            }
            meshes_[static_cast<size_t>(shape)][level] = std::make_unique<GlMesh>(mesh);
        }
    }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVertexArray_);
}

GlSceneRenderer::~GlSceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVertexArray_);
}

void GlSceneRenderer::Draw(const RenderFrame& frame) {
    const int width = std::max(1, static_cast<int>(frame.screenSize.x));
    const int height = std::max(1, static_cast<int>(frame.screenSize.y));
    const Mat4 viewProjection = frame.projection * frame.view;
    const std::optional<Mat4> sunView = frame.hasCamera ? SunView(frame) : std::nullopt;
    Batches batches;
    bool shadowed = false;
    if (frame.hasCamera) {
        batches = BuildBatches(frame, viewProjection, sunView);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                     instances_.data(), GL_STREAM_DRAW);
        shadowed = sunView && DrawShadowMap(frame, *sunView, batches.casters);
    }

    int drawWidth = width;
    int drawHeight = height;
    GlRenderTarget* target = nullptr;
    if (frame.quality.resolutionScale < 1.0f) {
        const int w = std::max(1, static_cast<int>(std::lround(width * frame.quality.resolutionScale)));
        const int h = std::max(1, static_cast<int>(std::lround(height * frame.quality.resolutionScale)));
        if (scaledTarget_.Bind(w, h)) {
            target = &scaledTarget_;
            drawWidth = w;
            drawHeight = h;
        }
    } else if (frame.quality.samples > 0 && multisampledTarget_.Bind(width, height, frame.quality.samples)) {
        target = &multisampledTarget_;
    }
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
        // Depth first, then each pixel is lit once, by the nearest mesh only. The lit pass draws the opaque
        // meshes in reverse, so where two lie at one depth the one drawn first by a single pass still wins.
        DrawDepth(viewProjection, batches.opaque);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        const GlProgram& lit = SetMeshUniforms(frame, viewProjection, sunView, shadowed);
        DrawBatches(batches.opaque);
        // The sky only where no opaque mesh stands: at the far plane, it passes where the depth is clear.
        if (frame.sun.showSky) {
            DrawSky(frame, viewProjection);
            lit.Use();
        }
        glDepthFunc(GL_LESS);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawBatches(batches.transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (target) {
        target->BlitToWindow(width, height);
    }
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    text_->Draw(frame.labels, frame.screenSize);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

std::optional<Mat4> GlSceneRenderer::SunView(const RenderFrame& frame) const {
    const Vec3 direction = glm::normalize(frame.sun.direction);
    if (frame.quality.shadowMapSize <= 0 || direction.y > -MIN_SHADOW_SUN_HEIGHT ||
        frame.sun.shadowStrength <= 0.0f) {
        return std::nullopt;
    }
    // The camera's place and forward from its view matrix (whose rows are the camera's axes).
    const glm::mat3 axes = glm::transpose(glm::mat3(frame.view));
    const Vec3 eye = -(axes * Vec3(frame.view[3]));
    const Vec3 ahead = axes[2];
    const Vec3 centre = eye + Vec3(ahead.x, 0.0f, ahead.z) * SHADOW_AHEAD;
    return SunShadowMatrix(direction, centre, SHADOW_RADIUS, SHADOW_REACH, frame.quality.shadowMapSize);
}

bool GlSceneRenderer::DrawShadowMap(const RenderFrame& frame, const Mat4& sunView,
                                    const std::vector<Batch>& casters) {
    ShadowContent& next = nextShadowContent_;
    next.sunView = sunView;
    next.size = frame.quality.shadowMapSize;
    next.meshes.clear();
    next.models.clear();
    for (const Batch& batch : casters) {
        next.meshes.insert(next.meshes.end(), batch.count, {batch.shape, batch.detail});
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            next.models.push_back(instances_[i].model);
        }
    }
    if (next == shadowContent_ && shadowMap_.Size() == next.size) {
        return true;
    }
    // Until drawn, the map holds nothing known.
    shadowContent_ = ShadowContent{};
    if (!shadowMap_.Bind(frame.quality.shadowMapSize)) {
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // A closed shape's faces turned from the sun lie behind its faces turned to it, so they are left out;
    // open shells (and shapes turned inside out) cast from either face. The offset keeps lit faces off their
    // own depth.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    programs_.shadow->Use();
    glUniformMatrix4fv(programs_.shadow->Uniform("uSunViewProjection"), 1, GL_FALSE, glm::value_ptr(sunView));
    bool culled = true;
    for (const Batch& batch : casters) {
        if (batch.twoSided == culled) {
            culled = !batch.twoSided;
            (culled ? glEnable : glDisable)(GL_CULL_FACE);
        }
        meshes_[static_cast<size_t>(batch.shape)][batch.detail]->DrawInstances(
            instanceBuffer_, batch.first, static_cast<GLsizei>(batch.count));
    }
    glDisable(GL_CULL_FACE);
    std::swap(shadowContent_, next);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlSceneRenderer::DrawSky(const RenderFrame& frame, const Mat4& viewProjection) {
    const GlProgram& sky = *programs_.sky;
    sky.Use();
    const Mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky.Uniform("uSky"), 1, glm::value_ptr(frame.sun.sky));
    glUniform3fv(sky.Uniform("uHorizon"), 1, glm::value_ptr(frame.sun.horizon));
    const Vec3 toSun = -glm::normalize(frame.sun.direction);
    glUniform3fv(sky.Uniform("uToSun"), 1, glm::value_ptr(toSun));
    glUniform3fv(sky.Uniform("uRadiance"), 1, glm::value_ptr(frame.sun.radiance));
    glUniform1f(sky.Uniform("uInverseGamma"), 1.0f / DISPLAY_GAMMA);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::DrawDepth(const Mat4& viewProjection, const std::vector<Batch>& opaque) {
    const GlProgram& depth = *programs_.depth;
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawBatches(opaque);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

const GlProgram& GlSceneRenderer::SetMeshUniforms(const RenderFrame& frame, const Mat4& viewProjection,
                                                  const std::optional<Mat4>& sunView, bool shadowed) {
    const size_t taps = !shadowed ? 0 : frame.quality.softShadows ? 2 : 1;
    const GlProgram& mesh = *programs_.lit[taps][frame.quality.specular ? 1 : 0];
    mesh.Use();
    glUniformMatrix4fv(mesh.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vec3 toSun = -glm::normalize(frame.sun.direction);
    glUniform3fv(mesh.Uniform("uToSun"), 1, glm::value_ptr(toSun));
    glUniform3fv(mesh.Uniform("uRadiance"), 1, glm::value_ptr(frame.sun.radiance));
    glUniform3fv(mesh.Uniform("uAmbient"), 1, glm::value_ptr(frame.sun.ambient));
    // Without a sky of its own a scene's sheen and haze take the camera's background.
    const Vec3 background(frame.background.r, frame.background.g, frame.background.b);
    const Vec3 sky = frame.sun.showSky ? frame.sun.sky : background;
    const Vec3 fog = frame.sun.showSky ? frame.sun.horizon : background;
    glUniform3fv(mesh.Uniform("uSky"), 1, glm::value_ptr(sky));
    glUniform3fv(mesh.Uniform("uFogColor"), 1, glm::value_ptr(fog));
    glUniform1f(mesh.Uniform("uFogDensity"), frame.sun.fogDensity);
    SetRoomUniforms(mesh, frame.rooms);
    const glm::mat3 axes = glm::transpose(glm::mat3(frame.view));
    const Vec3 eye = -(axes * Vec3(frame.view[3]));
    glUniform3fv(mesh.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform1f(mesh.Uniform("uInverseGamma"), 1.0f / DISPLAY_GAMMA);
    glUniform1f(mesh.Uniform("uShadowStrength"), frame.sun.shadowStrength);
    glUniformMatrix4fv(mesh.Uniform("uSunViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(sunView.value_or(Mat4(1.0f))));
    const float texel = 2.0f * SHADOW_RADIUS / static_cast<float>(std::max(frame.quality.shadowMapSize, 1));
    glUniform1f(mesh.Uniform("uShadowNormalOffset"), shadowed ? texel * SHADOW_NORMAL_OFFSET_TEXELS : 0.0f);
    glUniform1i(mesh.Uniform("uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowMap_.Texture() : 0);
    return mesh;
}

void GlSceneRenderer::SetRoomUniforms(const GlProgram& mesh, const std::vector<RoomBox>& rooms) {
    const int count = static_cast<int>(std::min(rooms.size(), static_cast<size_t>(RoomLight::MAX_ROOMS)));
    std::array<Vec3, RoomLight::MAX_ROOMS> mins{};
    std::array<Vec3, RoomLight::MAX_ROOMS> maxes{};
    std::array<Vec3, RoomLight::MAX_ROOMS> lights{};
    for (int i = 0; i < count; ++i) {
        mins[i] = rooms[i].min;
        maxes[i] = rooms[i].max;
        lights[i] = rooms[i].radiance;
    }
    glUniform3fv(mesh.Uniform("uRoomMin"), RoomLight::MAX_ROOMS, glm::value_ptr(mins[0]));
    glUniform3fv(mesh.Uniform("uRoomMax"), RoomLight::MAX_ROOMS, glm::value_ptr(maxes[0]));
    glUniform3fv(mesh.Uniform("uRoomLight"), RoomLight::MAX_ROOMS, glm::value_ptr(lights[0]));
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

// The rooms whose lamp light may reach a shape within `reach` of `centre`, packed as GlMesh.h says. A room's
// light fades out over ROOM_EDGE past its box; a pixel at the shape's edge may take its position from a
// little beyond the shape, so the test keeps a margin as wide again as the shape.
uint32_t RoomsNear(const std::vector<RoomBox>& rooms, const Vec3& centre, float reach) {
    const size_t count = std::min(rooms.size(), static_cast<size_t>(RoomLight::MAX_ROOMS));
    const float margin = 2.0f * reach + ROOM_EDGE + ROOM_SLACK;
    uint32_t packed = 0;
    uint32_t near = 0;
    for (size_t i = 0; i < count; ++i) {
        if (glm::distance(glm::clamp(centre, rooms[i].min, rooms[i].max), centre) <= margin) {
            packed |= static_cast<uint32_t>(i) << (GlMesh::ROOM_COUNT_BITS + GlMesh::ROOM_INDEX_BITS * near);
            ++near;
        }
    }
    return packed | near;
}

} // namespace

void GlSceneRenderer::Queue(const PassView& view, const DrawItem& item, const std::vector<RoomBox>* rooms) {
    // Conservative: a sphere round the placed shape, kept unless it lies wholly outside one plane.
    const Vec3 centre(item.model[3]);
    const glm::mat3 m(item.model);
    const float reach = Reach(item);
    for (const Vec4& plane : view.planes) {
        if (glm::dot(Vec3(plane), centre) + plane.w < -reach) {
            return;
        }
    }
    size_t detail = 0;
    if (IsRound(item.shape)) {
        // The round outline's radius (half the unit shape's, stretched at most by the longest axis) in
        // pixels where the shape comes nearest; anything reaching the eye is drawn at the finest.
        const float outline = 0.5f * std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
        const float depth = view.perspective ? glm::dot(view.depthRow, Vec4(centre, 1.0f)) - reach : 1.0f;
        detail = depth > 0.0f ? DetailLevel(outline * view.pixelsPerUnit / depth) : 0;
    }
    // Depth from the sun needs no normals and no rooms.
    const glm::mat3 normalMatrix = rooms ? glm::transpose(glm::inverse(m)) : glm::mat3(1.0f);
    const uint32_t near = rooms ? RoomsNear(*rooms, centre, reach) : 0;
    const bool twoSided = !rooms && (item.shape == MeshShape::Plane || glm::determinant(m) < 0.0f);
    queued_.push_back({item.shape,
                       detail,
                       {item.model, normalMatrix, item.color, {item.emission, item.gloss}, near},
                       twoSided});
}

float GlSceneRenderer::Reach(const DrawItem& item) const {
    // The matrix may shear (a flattened shadow, a scaled child of a turned parent), so it stretches the
    // shape's sphere by at most the root of its columns' squared lengths.
    const glm::mat3 m(item.model);
    const float stretch = std::sqrt(glm::dot(m[0], m[0]) + glm::dot(m[1], m[1]) + glm::dot(m[2], m[2]));
    return boundingRadii_[static_cast<size_t>(item.shape)] * stretch;
}

bool GlSceneRenderer::ShadowReachesView(const PassView& camera, const Vec3& light,
                                        const DrawItem& item) const {
    // A caster darkens only what lies behind it along the light, at most the map's whole depth away; in
    // front of it the map's test gives the same answer with it or without it. Where that reach misses the
    // camera's view, no pixel on the screen reads the texels it would cover.
    const Vec3 near(item.model[3]);
    const Vec3 far = near + light * SHADOW_DEPTH_RANGE;
    const float reach = Reach(item) + SHADOW_CULL_MARGIN;
    for (const Vec4& plane : camera.planes) {
        const Vec3 normal(plane);
        if (std::max(glm::dot(normal, near), glm::dot(normal, far)) + plane.w < -reach) {
            return false;
        }
    }
    return true;
}

std::vector<GlSceneRenderer::Batch> GlSceneRenderer::TakeQueued(bool byMesh) {
    if (byMesh) {
        std::stable_sort(queued_.begin(), queued_.end(), [](const Queued& a, const Queued& b) {
            if (a.twoSided != b.twoSided) {
                return b.twoSided;
            }
            return a.shape != b.shape ? a.shape < b.shape : a.detail < b.detail;
        });
    }
    std::vector<Batch> batches;
    for (const Queued& queued : queued_) {
        // Consecutive meshes of one shape and detail share a draw.
        if (batches.empty() || batches.back().shape != queued.shape ||
            batches.back().detail != queued.detail || batches.back().twoSided != queued.twoSided) {
            batches.push_back({queued.shape, queued.detail, instances_.size(), 0, queued.twoSided});
        }
        instances_.push_back(queued.instance);
        ++batches.back().count;
    }
    queued_.clear();
    return batches;
}

GlSceneRenderer::Batches GlSceneRenderer::BuildBatches(const RenderFrame& frame, const Mat4& viewProjection,
                                                       const std::optional<Mat4>& sunView) {
    instances_.clear();
    Batches batches;
    const auto viewOf = [](const Mat4& matrix, float pixelsAcross) {
        const Mat4 rows = glm::transpose(matrix);
        return PassView{FrustumPlanes(matrix), rows[3], glm::length(Vec3(rows[3])) > 0.0f,
                        glm::length(Vec3(rows[1])) * pixelsAcross * 0.5f};
    };
    const float drawnHeight = frame.screenSize.y * std::min(frame.quality.resolutionScale, 1.0f);
    const PassView camera = viewOf(viewProjection, drawnHeight);
    // Opaque meshes and casters go grouped by mesh (the depth test makes their order not matter);
    // transparent ones keep their far-to-near order.
    for (const DrawItem& item : frame.meshes.Opaque()) {
        Queue(camera, item, &frame.rooms);
    }
    batches.opaque = TakeQueued(true);
    // Drawn in reverse (see Draw): the batches, and the instances in each.
    std::reverse(instances_.begin(), instances_.end());
    std::reverse(batches.opaque.begin(), batches.opaque.end());
    for (Batch& batch : batches.opaque) {
        batch.first = instances_.size() - batch.first - batch.count;
    }
    if (sunView) {
        // Culled by what the sun's map covers and by where the shadow can fall, not by what the camera
        // sees: a pole behind the camera still throws its shadow into view.
        const PassView sun = viewOf(*sunView, static_cast<float>(frame.quality.shadowMapSize));
        const Vec3 light = glm::normalize(frame.sun.direction);
        for (const DrawItem& item : frame.meshes.Opaque()) {
            if (item.castsShadow && ShadowReachesView(camera, light, item)) {
                Queue(sun, item, nullptr);
            }
        }
        batches.casters = TakeQueued(true);
    }
    for (const DrawItem& item : frame.meshes.Transparent()) {
        Queue(camera, item, &frame.rooms);
    }
    batches.transparent = TakeQueued(false);
    return batches;
}

void GlSceneRenderer::DrawBatches(const std::vector<Batch>& batches) {
    for (const Batch& batch : batches) {
        meshes_[static_cast<size_t>(batch.shape)][batch.detail]->DrawInstances(
            instanceBuffer_, batch.first, static_cast<GLsizei>(batch.count));
    }
}

} // namespace engine
