/*
 * Ties the render components, the Material record and the MeshShape values to their text names in
 * the reflection registry. Each name is a string beside a member pointer, so renaming a C++ member
 * leaves its registered name as it was, and a new field or shape needs its own entry here. No
 * ranges are given here; Renderer limits values as it builds a frame.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RoomLight.h"
#include "engine/render/WorldLabel.h"

namespace engine {

void RegisterRenderTypes() {
    auto& r = Reflection::Instance();
    // The shape names and Material come ahead of MeshRenderer, which has fields of both types.
    r.Enum<MeshShape>("MeshShape", {{MeshShape::Box, "Box"},
                                    {MeshShape::Cylinder, "Cylinder"},
                                    {MeshShape::Sphere, "Sphere"},
                                    {MeshShape::Capsule, "Capsule"},
                                    {MeshShape::Plane, "Plane"}});
    // BuildFrame clamps emission and gloss to 0..1; the colour passes through as it is.
    r.Record<Material>("Material")
        .Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("gloss", &Material::gloss);
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("material", &MeshRenderer::material)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size)
        .Field("castShadows", &MeshRenderer::castShadows);
    // The camera with the highest priority is the one drawn from.
    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("priority", &Camera::priority)
        .Field("backgroundColor", &Camera::backgroundColor);
    // A negative intensity or fogDensity counts as 0 in the frame, and shadowStrength is held to
    // 0..1.
    r.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("showSky", &Light::showSky)
        .Field("skyColor", &Light::skyColor)
        .Field("horizonColor", &Light::horizonColor)
        .Field("fogDensity", &Light::fogDensity);
    // The signs in size do not matter, as the room's box is built from absolute values.
    r.Register<RoomLight>("RoomLight")
        .Field("size", &RoomLight::size)
        .Field("color", &RoomLight::color)
        .Field("intensity", &RoomLight::intensity);
    // An empty text or a fontSize of 0 or less shows no label.
    r.Register<WorldLabel>("WorldLabel")
        .Field("text", &WorldLabel::text)
        .Field("color", &WorldLabel::color)
        .Field("fontSize", &WorldLabel::fontSize)
        .Field("offset", &WorldLabel::offset);
}

} // namespace engine
