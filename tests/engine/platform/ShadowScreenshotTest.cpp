// The sun's shadow map in a real GL context (SDL's offscreen driver over Mesa): the renderer keeps the map
// while nothing that casts changes and draws it again when something does, and either way the picture is
// the one a renderer drawing everything afresh gives.
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

class ShadowScreenshotTest : public TestWorld {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string error;
        window_ = Window::Open({}, error);
        ASSERT_TRUE(window_) << error;
        GetWorld().GetApplication().SetQualityLevel(1);
        GameObject& camera = CreateObject("Camera");
        camera.GetTransform().SetPosition({0.0f, 6.0f, -8.0f});
        camera.GetTransform().SetEulerAngles({35.0f, 0.0f, 0.0f});
        camera.AddComponent<Camera>();
        GameObject& sun = CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({55.0f, 30.0f, 0.0f});
        sun.AddComponent<Light>()->shadowStrength = 1.0f;
        AddBox("Ground", {0.0f, 0.0f, 0.0f}, {20.0f, 0.1f, 20.0f});
        caster_ = &AddBox("Post", {0.0f, 1.0f, 0.0f}, {0.6f, 2.0f, 0.6f});
        // A round caster too, drawn at the detail its size in the map asks for.
        AddBox("Ball", {-2.0f, 1.5f, 1.0f}, {0.8f, 0.8f, 0.8f}).GetComponent<MeshRenderer>()->shape =
            MeshShape::Sphere;
    }
    void TearDown() override { GetWorld().System<Renderer>().DetachContext(); }

    GameObject& AddBox(const std::string& name, Vec3 position, Vec3 size) {
        GameObject& o = CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<MeshRenderer>()->size = size;
        return o;
    }
    // One frame drawn by the renderer as it stands (a fresh one when asked).
    Screenshot Draw(bool fresh) {
        Renderer& renderer = GetWorld().System<Renderer>();
        if (fresh) {
            renderer.DetachContext();
        }
        const Vec2 size = window_->DrawableSize();
        if (fresh || !attached_) {
            attached_ = renderer.AttachContext(size);
        }
        EXPECT_TRUE(attached_);
        StepFrames(1);
        return Screenshot::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    std::unique_ptr<Window> window_;
    GameObject* caster_ = nullptr;
    bool attached_ = false;
};

TEST_F(ShadowScreenshotTest, AKeptOrRedrawnShadowMapGivesTheFreshPicture) {
    const Screenshot first = Draw(false);
    const Screenshot kept = Draw(false);
    EXPECT_TRUE(first.rgb == kept.rgb) << "nothing moved, so the kept map shows the same shadows";

    caster_->GetTransform().SetPosition({2.5f, 1.0f, 0.5f});
    const Screenshot moved = Draw(false);
    EXPECT_FALSE(moved.rgb == first.rgb) << "the post's shadow moves with it";
    EXPECT_TRUE(moved.rgb == Draw(true).rgb) << "the redrawn map is the one a fresh renderer draws";

    // The sun turning moves every shadow, casters still or not.
    GameObject* sun = GetWorld().FindByPath("Sun");
    ASSERT_NE(sun, nullptr);
    sun->GetTransform().SetEulerAngles({70.0f, -40.0f, 0.0f});
    const Screenshot turned = Draw(false);
    EXPECT_FALSE(turned.rgb == moved.rgb);
    EXPECT_TRUE(turned.rgb == Draw(true).rgb);
}

} // namespace
} // namespace engine
