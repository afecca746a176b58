/*
 * Checks what the renderer puts into a frame for a small world: the camera, meshes, sun, screen
 * labels, rooms and quality. The fixture's helpers add components, Build has the Renderer system
 * fill the fixture's one RenderFrame, and the assertions read that frame rather than pixels. Since
 * a second Build writes into the same frame, values needed from the first have to be copied out
 * before it. Other tests ask Camera, Renderer and RenderQuality directly, and the last two load
 * components from JSON.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RoomLight.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <utility>

namespace engine {
namespace {

// At this size a label's pixel height equals its font size; at half of it the height is half as
// well.
constexpr Vec2 SCREEN{1920.0f, 1080.0f};

// GoogleTest makes a new fixture for each test, so frame_ does not carry over from one test to the
// next.
class RendererTest : public TestWorld {
protected:
    // The default priority of 0 leaves ties to be settled by the order in which cameras are added.
    Camera& AddCamera(const std::string& name, Vec3 position = {0, 0, 0}, int priority = 0) {
        GameObject& o = CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto* camera = o.AddComponent<Camera>();
        camera->priority = priority;
        return *camera;
    }
    // Shape and size keep the component's defaults, so a test states just what it varies. An alpha
    // between 0 and 1 in the colour puts the mesh among the transparent ones.
    MeshRenderer& AddMesh(const std::string& name, Vec3 position, Color color = Color::White()) {
        GameObject& o = CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto* mesh = o.AddComponent<MeshRenderer>();
        mesh->material.color = color;
        return *mesh;
    }
    // Returns a reference to frame_, so a result held from an earlier call shows the newest frame
    // after the next one.
    const RenderFrame& Build(Vec2 screen = SCREEN) {
        GetWorld().System<Renderer>().BuildFrame(screen, frame_);
        return frame_;
    }

    // BuildFrame has to replace what an earlier call left here: the room test expects one label
    // after its second build, not two.
    RenderFrame frame_;
};

// Main is asked again after each change without stepping a frame, so priority, active state and
// enabled state must count at once.
TEST_F(RendererTest, MainCameraIsTheHighestPriorityThenTheFirstActivated) {
    EXPECT_EQ(Camera::Main(GetWorld()), nullptr);
    Camera& first = AddCamera("First");
    Camera& second = AddCamera("Second");
    // Both cameras have priority 0, so the one added first wins.
    EXPECT_EQ(Camera::Main(GetWorld()), &first);
    second.priority = 5;
    EXPECT_EQ(Camera::Main(GetWorld()), &second);
    // Its priority of 5 is still the highest, but an inactive object's camera does not count.
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(GetWorld()), &first);
    // With second inactive and first disabled no camera is left. The frame must still build and
    // say so through hasCamera.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(GetWorld()), nullptr);
    EXPECT_FALSE(Build().hasCamera);
}

// The camera stands at the origin and looks along +Z, so a mesh's viewDepth equals its z.
TEST_F(RendererTest, FrameHoldsTheActiveMeshesTransparentOnesFarToNear) {
    AddCamera("Camera");
    AddMesh("Solid", {0, 0, 5});
    AddMesh("NearGlass", {0, 0, 3}, {1, 0, 0, 0.5f});
    AddMesh("FarGlass", {0, 0, 20}, {0, 1, 0, 0.5f});
    // From here on come the meshes that must be left out, one for each reason. A single one
    // slipping through would change the counts below.
    AddMesh("Hidden", {0, 0, 4}).GetGameObject().SetActive(false);
    AddMesh("Disabled", {0, 0, 4}).SetEnabled(false);
    AddMesh("Invisible", {0, 0, 4}, Color::Clear());
    // A zero along one axis of the size is enough to leave the mesh out.
    AddMesh("Flat", {0, 0, 4}).size = {1, 0, 1};
    MeshRenderer& doomed = AddMesh("Doomed", {0, 0, 4});
    GetWorld().Destroy(doomed.GetGameObject());
    // One frame passes after Destroy before the build, so the test covers an object whose
    // destruction has had a frame to take effect.
    StepFrames(1);

    const RenderFrame& frame = Build();
    ASSERT_TRUE(frame.hasCamera);
    ASSERT_EQ(frame.meshes.Opaque().size(), 1u);
    EXPECT_FLOAT_EQ(frame.meshes.Opaque()[0].viewDepth, 5.0f);
    // The near glass was added first, so 20 before 3 has to come from sorting. Blending needs that
    // order, because a transparent surface mixes with what is already drawn behind it.
    ASSERT_EQ(frame.meshes.Transparent().size(), 2u);
    EXPECT_FLOAT_EQ(frame.meshes.Transparent()[0].viewDepth, 20.0f);
    EXPECT_FLOAT_EQ(frame.meshes.Transparent()[1].viewDepth, 3.0f);
}

TEST_F(RendererTest, MeshPlacementAddsCenterAndSizeToTheTransform) {
    AddCamera("Camera");
    MeshRenderer& mesh = AddMesh("Plank", {1, 2, 3});
    mesh.GetTransform().SetLocalEulerAngles({0, 90, 0});
    mesh.center = {0, 0, 1};
    mesh.size = {4, 0.1f, 0.5f};
    // The matrix is copied out of the frame. The plank is the only mesh, and at() throws on an
    // empty list instead of reading past it.
    const Mat4 model = Build().meshes.Opaque().at(0).model;
    // The local +Z offset turns into +X with the object, and the size stretches along the turned axes.
    const Vec3 centre(model * Vec4(0, 0, 0, 1));
    EXPECT_NEAR(glm::distance(centre, Vec3(2, 2, 3)), 0.0f, 1e-5f);
    // The unit shape's edge at 0.5 times the size of 4 is 2 along local +X. A turn of 90 degrees
    // about Y takes that to world -Z, so z goes from 3 to 1 while x stays 2.
    const Vec3 end(model * Vec4(0.5f, 0, 0, 1));
    EXPECT_NEAR(glm::distance(end, Vec3(2, 2, 1)), 0.0f, 1e-5f);
}

TEST_F(RendererTest, MeshesCastShadowsUnlessToldNotToAndCarryTheirSurface) {
    AddCamera("Camera", {0, 5, -10});
    MeshRenderer& lamp = AddMesh("Lamp", {0, 3, 0});
    lamp.castShadows = false;
    // Above the usable range on purpose; the frame must carry 1.
    lamp.material.emission = 4.0f;
    MeshRenderer& chrome = AddMesh("Chrome", {0, 1, 0});
    chrome.material.gloss = 0.9f;
    for (const DrawItem& item : Build().meshes.Opaque()) {
        // The order of the list is not relied on. Column 3 of the matrix is the translation, so a
        // height of 3 marks the lamp and 1 the chrome.
        const bool isLamp = item.model[3].y == 3.0f;
        EXPECT_EQ(item.castsShadow, !isLamp);
        // Out-of-range values are clamped to what the shader can use.
        EXPECT_FLOAT_EQ(item.emission, isLamp ? 1.0f : 0.0f);
        // The lamp leaves gloss alone, so it is compared with a default Material instead of a
        // number repeated here.
        EXPECT_FLOAT_EQ(item.gloss, isLamp ? Material{}.gloss : 0.9f);
    }
}

TEST_F(RendererTest, TheFirstLightIsTheSunAndWithoutOneADefaultSunShines) {
    AddCamera("Camera");
    // A copy, not a reference: later builds overwrite the frame, and fallback is read again at the
    // end of the test.
    const SunLight fallback = Build().sun;
    // Only the downward direction is fixed here, so the default sun's angle and colour can change
    // freely.
    EXPECT_LT(fallback.direction.y, 0.0f);

    GameObject& sunObject = CreateObject("Sun");
    // A pitch of 90 degrees turns the forward direction straight down, to (0, -1, 0).
    sunObject.GetTransform().SetEulerAngles({90, 0, 0});
    auto* sun = sunObject.AddComponent<Light>();
    sun->color = {1.0f, 0.5f, 0.25f, 1.0f};
    sun->intensity = 2.0f;
    // This strength and the negative fog density below are out of range; the frame must hold them
    // at 1 and 0.
    sun->shadowStrength = 3.0f;
    sun->showSky = true;
    sun->horizonColor = {0.5f, 0.6f, 0.7f, 1.0f};
    sun->fogDensity = -1.0f;
    // Brighter than the sun, 9 against 2, yet it comes second and must not take its place.
    CreateObject("Lamp").AddComponent<Light>()->intensity = 9.0f;
    const SunLight& lit = Build().sun;
    EXPECT_NEAR(glm::distance(lit.direction, Vec3(0, -1, 0)), 0.0f, 1e-5f);
    // Radiance is colour times intensity: 0.5 * 2 = 1 and 0.25 * 2 = 0.5. These numbers are exact
    // in binary, so plain equality works.
    EXPECT_EQ(lit.radiance, Vec3(2.0f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(lit.shadowStrength, 1.0f);
    EXPECT_TRUE(lit.showSky);
    EXPECT_EQ(lit.horizon, Vec3(0.5f, 0.6f, 0.7f));
    EXPECT_FLOAT_EQ(lit.fogDensity, 0.0f);
    EXPECT_FALSE(fallback.showSky);
}

TEST_F(RendererTest, LabelsSitOverTheirPointScaledWithTheScreenNearestLast) {
    AddCamera("Camera");
    auto addLabel = [&](const std::string& text, Vec3 position) {
        GameObject& o = CreateObject(text.empty() ? "Empty" : text);
        o.GetTransform().SetPosition(position);
        auto* label = o.AddComponent<WorldLabel>();
        label->text = text;
        // Lifts the point from y = -1 to the camera's height of 0, so a label straight ahead lands
        // in the middle of the screen.
        label->offset = {0, 1, 0};
        return label;
    };
    // Added before the far one, so the far-to-near order in the frame has to come from sorting.
    addLabel("near", {0, -1, 4});
    addLabel("far", {0, -1, 30});
    // This one is behind the camera and the next has no text. Both are dropped, which leaves two
    // of four.
    addLabel("behind", {0, -1, -4});
    addLabel("", {0, -1, 6});

    const RenderFrame& full = Build();
    ASSERT_EQ(full.labels.size(), 2u);
    EXPECT_EQ(full.labels[0].text, "far");
    EXPECT_EQ(full.labels[1].text, "near");
    EXPECT_NEAR(full.labels[1].position.x, SCREEN.x / 2, 0.01f);
    EXPECT_NEAR(full.labels[1].position.y, SCREEN.y / 2, 0.01f);
    EXPECT_FLOAT_EQ(full.labels[1].pixelHeight, WorldLabel::DEFAULT_FONT_SIZE);

    // full and half refer to the same frame, so full must not be read for the old values after
    // this call.
    const RenderFrame& half = Build(SCREEN * 0.5f);
    EXPECT_FLOAT_EQ(half.labels[1].pixelHeight, WorldLabel::DEFAULT_FONT_SIZE / 2);
}

// The interface is drawn over the labels: one a widget would cover is left out, so neither hides the other;
// a shade over the whole screen dims them all alike and leaves them in.
TEST_F(RendererTest, LabelsUnderAWidgetOfTheInterfaceAreLeftOut) {
    AddCamera("Camera");
    // One label on each side of the view axis, so a panel over the right half of the screen covers
    // just one of them.
    for (const auto& [name, x] : {std::pair{"left", -2.0f}, std::pair{"right", 2.0f}}) {
        GameObject& o = CreateObject(name);
        o.GetTransform().SetPosition({x, 0, 6});
        o.AddComponent<WorldLabel>()->text = name;
    }
    GameObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // With anchors and pivot all at the zero corner, anchoredPosition and sizeDelta are simply the
    // rectangle's corner and size.
    const auto addPanel = [&](const std::string& name, UiRect rect, float alpha) {
        GameObject& panel = CreateObject(name, &canvas);
        auto* placed = panel.AddComponent<RectTransform>();
        placed->anchorMin = placed->anchorMax = placed->pivot = Vec2(0.0f);
        placed->anchoredPosition = rect.min;
        placed->sizeDelta = rect.size;
        panel.AddComponent<Image>()->color = Color::Black().WithAlpha(alpha);
        return &panel;
    };
    // The shade stays up through every check below, so each of them also shows that it hides no
    // label.
    addPanel("Shade", {{0, 0}, SCREEN}, 0.5f);
    // Spans x from 960 to 1920 over the full height, which is where the right label falls.
    GameObject* bar = addPanel("Bar", {{SCREEN.x / 2, 0}, {SCREEN.x / 2, SCREEN.y}}, 0.8f);
    // Builds a new frame on each call, so the next check sees the change just made to the bar.
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const ScreenLabel& label : Build().labels) {
            shown.push_back(label.text);
        }
        return shown;
    };
    EXPECT_EQ(texts(), std::vector<std::string>{"left"});
    bar->GetComponent<Image>()->color.a = 0.0f;
    // Both labels are equally deep, so the expected order is the one they were added in.
    EXPECT_EQ(texts(), (std::vector<std::string>{"left", "right"}))
        << "an image that does not show hides nothing";
    // Alpha goes back to 1 first, so that only the inactive object can explain why the label shows
    // again.
    bar->GetComponent<Image>()->color.a = 1.0f;
    bar->SetActive(false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"left", "right"}));
}

// A room's box is its object's place and scale round its size; labels in another room than the camera's are
// behind a wall, a floor or a roof and are left out.
TEST_F(RendererTest, RoomsLightTheirBoxesAndHideTheLabelsOfOtherRoomsFromTheCamera) {
    Camera& camera = AddCamera("Camera", {0, 1, 1});
    GameObject& ground = CreateObject("Ground");
    ground.GetTransform().SetPosition({0, 2, 5});
    // The scale doubles the width of 5 to 10, so the box reaches from -5 to 5 in x. Height and
    // depth stay 4 and 10 round (0, 2, 5), giving 0 to 4 and 0 to 10.
    ground.GetTransform().SetLocalScale({2, 1, 1});
    auto* groundLight = ground.AddComponent<RoomLight>();
    groundLight->size = {5, 4, 10};
    groundLight->intensity = 2.0f;
    groundLight->color = {1.0f, 0.5f, 0.25f, 1.0f};
    GameObject& upper = CreateObject("Upper");
    // Spans y from 4 to 8, right on top of the ground room.
    upper.GetTransform().SetPosition({0, 6, 5});
    upper.AddComponent<RoomLight>()->size = {10, 4, 10};
    auto addLabel = [&](const std::string& text, Vec3 position) {
        GameObject& o = CreateObject(text);
        o.GetTransform().SetPosition(position);
        o.AddComponent<WorldLabel>()->text = text;
    };
    // One label in each room and one past both, beyond their far side at z = 10. The camera starts
    // in the ground room.
    addLabel("downstairs", {0, 1, 6});
    addLabel("upstairs", {0, 5, 8});
    addLabel("street", {0, 1, 12});

    const RenderFrame& inside = Build();
    ASSERT_EQ(inside.rooms.size(), 2u);
    EXPECT_EQ(inside.rooms[0].min, Vec3(-5, 0, 0));
    EXPECT_EQ(inside.rooms[0].max, Vec3(5, 4, 10));
    EXPECT_EQ(inside.rooms[0].radiance, Vec3(2.0f, 1.0f, 0.5f));
    ASSERT_EQ(inside.labels.size(), 1u);
    EXPECT_EQ(inside.labels[0].text, "downstairs");

    // At z = 11 the camera is in neither room. It looks along +Z at the street label, and the
    // other two lie behind it.
    camera.GetTransform().SetPosition({0, 1, 11});
    camera.GetTransform().SetEulerAngles({0, 0, 0});
    const RenderFrame& outside = Build();
    ASSERT_EQ(outside.labels.size(), 1u);
    EXPECT_EQ(outside.labels[0].text, "street");

    // Without rooms every label in view is drawn.
    ground.SetActive(false);
    upper.SetActive(false);
    // Back to the start, so that all three labels are in front of the camera again.
    camera.GetTransform().SetPosition({0, 1, 1});
    EXPECT_EQ(Build().labels.size(), 3u);
}

TEST_F(RendererTest, QualityLevelsScaleResolutionShadowsHighlightsAndSmoothing) {
    const RenderQuality low = RenderQuality::ForLevel(0);
    const RenderQuality medium = RenderQuality::ForLevel(1);
    const RenderQuality high = RenderQuality::ForLevel(2);
    // Levels outside 0 to 2 take the nearest one: -3 gives low and 7 gives high.
    EXPECT_EQ(RenderQuality::ForLevel(-3), low);
    EXPECT_EQ(RenderQuality::ForLevel(7), high);
    // Low stays cheap: half resolution, no shadow pass, no highlights, no multisampling.
    EXPECT_FLOAT_EQ(low.resolutionScale, 0.5f);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_FALSE(low.specular);
    EXPECT_EQ(low.samples, 0);
    EXPECT_FLOAT_EQ(medium.resolutionScale, 1.0f);
    // Between the levels mostly the order is checked, so the exact sizes and sample counts can be
    // tuned without touching the test.
    EXPECT_GT(medium.shadowMapSize, 0);
    EXPECT_TRUE(medium.specular);
    EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
    EXPECT_TRUE(high.softShadows && !medium.softShadows);
    EXPECT_GT(high.samples, medium.samples);
    // The level is set on the application and must show in the very next frame.
    GetWorld().GetApplication().SetQualityLevel(0);
    EXPECT_EQ(Build().quality, low);
    GetWorld().GetApplication().SetQualityLevel(2);
    EXPECT_EQ(Build().quality, high);
}

TEST_F(RendererTest, DrawableSizeWithoutAreaIsRefused) {
    Renderer& renderer = GetWorld().System<Renderer>();
    EXPECT_EQ(renderer.DrawableSize(), Renderer::DEFAULT_SCREEN_SIZE);
    LogCapture log;
    renderer.SetDrawableSize({800, 0});
    // NaN needs its own case: comparisons such as width <= 0 are false for it, so a plain check
    // for no area would let it through.
    renderer.SetDrawableSize({NAN, 600});
    EXPECT_EQ(renderer.DrawableSize(), Renderer::DEFAULT_SCREEN_SIZE);
    EXPECT_TRUE(log.Contains("has no area"));
    // An earlier refusal must not stop a good size from being taken.
    renderer.SetDrawableSize({800, 600});
    EXPECT_EQ(renderer.DrawableSize(), Vec2(800, 600));
}

TEST_F(RendererTest, BadDesignerCameraValuesStillGiveAUsableProjection) {
    Camera& camera = AddCamera("Camera");
    // A projection divides by the tangent of half this angle, which is 0 here. The planes below
    // are both behind the camera, with far before near, so none of the three values can be used as
    // given.
    camera.fieldOfView = 0.0f;
    camera.nearClipPlane = -1.0f;
    camera.farClipPlane = -5.0f;
    const auto p = camera.WorldToScreenPoint({0, 0, 0.5f}, SCREEN);
    // The point is half a unit ahead of the camera. A missing result ends the test before it is
    // dereferenced.
    ASSERT_TRUE(p);
    EXPECT_TRUE(std::isfinite(p->position.x) && std::isfinite(p->position.y));
}

TEST_F(RendererTest, ComponentsLoadFromSceneData) {
    // Comes before the builder has to resolve type names such as "MeshRenderer" from the JSON.
    RegisterRenderTypes();
    const Json entry = Json::parse(R"({
        "name": "Bike", "position": [0, 0, 5],
        "components": [
            {"type": "MeshRenderer", "shape": "Capsule", "material": {"color": [1, 0, 0, 0.5]},
             "size": [1, 2, 1], "castShadows": false},
            {"type": "WorldLabel", "text": "For sale", "fontSize": 40, "offset": [0, 2, 0]},
            {"type": "Camera", "fieldOfView": 45, "priority": 2},
            {"type": "Light", "intensity": 0.5}]})");
    {
        // The inner block ends the batch before the object is looked up. The builder is declared
        // after the batch and so is destroyed before it.
        World::Batch batch(GetWorld());
        ObjectBuilder builder(GetWorld(), "test");
        builder.Add(entry, nullptr);
        builder.Finish();
        EXPECT_EQ(builder.ErrorCount(), 0);
    }
    GameObject* bike = GetWorld().FindByPath("Bike");
    ASSERT_NE(bike, nullptr);
    auto* mesh = bike->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->shape, MeshShape::Capsule);
    // Only the colour is in the JSON, so the other material fields must equal the defaults.
    EXPECT_EQ(mesh->material, (Material{{1, 0, 0, 0.5f}}));
    EXPECT_TRUE(mesh->material.IsTransparent());
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_EQ(bike->GetComponent<WorldLabel>()->text, "For sale");
    EXPECT_EQ(Camera::Main(GetWorld())->fieldOfView, 45.0f);
    EXPECT_EQ(bike->GetComponent<Light>()->intensity, 0.5f);
}

TEST_F(RendererTest, UnknownShapeNameIsReportedAndKeepsTheDefault) {
    RegisterRenderTypes();
    LogCapture log;
    {
        World::Batch batch(GetWorld());
        ObjectBuilder builder(GetWorld(), "test");
        builder.Add(
            Json::parse(R"({"name": "Odd", "components": [{"type": "MeshRenderer", "shape": "Torus"}]})"),
            nullptr);
        builder.Finish();
        // The bad name counts as one error, but the object and its component are still made, as
        // the lookup below shows.
        EXPECT_EQ(builder.ErrorCount(), 1);
    }
    EXPECT_EQ(GetWorld().FindByPath("Odd")->GetComponent<MeshRenderer>()->shape, MeshShape::Box);
    // Either the bad name or the enum's name will do, which leaves the wording of the message
    // free.
    EXPECT_TRUE(log.Contains("Torus") || log.Contains("MeshShape")) << log.Lines().size();
}

} // namespace
} // namespace engine
