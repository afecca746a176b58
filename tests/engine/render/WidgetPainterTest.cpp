/*
 * Builds small widget trees in a test world, has WidgetPainter draw them onto a RecordingSurface
 * and compares the recorded shapes with rectangles, colours, clips and texts worked out by hand. A
 * painting test places its widgets, runs StepFrames, then calls Paint, which clears the one
 * surface the fixture holds and fills it again. Shapes are picked out by kind, by text or by their
 * place in drawing order, so the order in which a test creates its widgets matters. A pointer or
 * reference into the surface belongs to the latest paint and must be used before the next one.
 */
#include "engine/render/WidgetPainter.h"

#include "engine/render/Camera.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/PictureTile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/render/RecordingSurface.h"
#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = RecordingSurface::Kind;
using Shape = RecordingSurface::Shape;

// At this size one reference pixel is one screen pixel, so a test that paints with the default can
// expect the very numbers it gave its widgets.
constexpr Vec2 REFERENCE_SCREEN{1920.0f, 1080.0f};
constexpr Color RED{0.8f, 0.1f, 0.1f, 1.0f};
constexpr Color GREEN{0.1f, 0.8f, 0.1f, 1.0f};
constexpr Color BLUE{0.1f, 0.1f, 0.8f, 1.0f};

// The tolerance of 0.01 leaves room for expected values written to three decimals, such as
// 416.667. The failure text matters where one test checks several rectangles.
void ExpectNear(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 0.01f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 0.01f) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, 0.01f) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, 0.01f) << what;
}

// Channels run from 0 to 1, so the tolerance is far tighter than for rectangles; it only absorbs
// float rounding in tints and alpha products.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what = "") {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// Owns the painter and its surface for one test. GoogleTest makes a new fixture object per test,
// so no shapes carry over from one test to another.
class WidgetPainterTest : public UiTestWorld {
public:
    // Clears first, so the result holds the shapes of this pass alone. The returned reference is
    // to the member surface: a second call changes what an earlier result shows.
    const RecordingSurface& Paint(Vec2 screen = REFERENCE_SCREEN) {
        surface_.Clear();
        painter_.Paint(screen, surface_);
        // An unbalanced clip would cut shapes drawn later, so each paint checks for it. This is an
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(surface_.OpenClips(), 0u) << "every clip is closed again";
        return surface_;
    }

    // The colour doubles as the image's identity: recorded rectangles are told apart by it, so
    // give images in one test different colours where their order is checked.
    Image& MakeImage(const char* name, GameObject& parent, Vec2 min, Vec2 size, Color color) {
        auto* image = MakeWidget(name, parent, min, size).AddComponent<Image>();
        image->color = color;
        return *image;
    }

    // The colours of the filled rectangles, in drawing order.
    std::vector<Color> RectColors() {
        // Paints anew on each call, so a property changed between two calls shows in the second
        // one even where the test runs no frame in between.
        std::vector<Color> colors;
        for (const Shape& s : Paint().OfKind(Kind::Rect)) {
            colors.push_back(s.color);
        }
        return colors;
    }

    RecordingSurface surface_;
    // The base class is constructed before the members, so the world already exists when the
    // painter takes it.
    WidgetPainter painter_{GetWorld()};
};

TEST_F(WidgetPainterTest, WidgetsSitOnTheReferenceCanvasScaledToTheWindow) {
    // A bottom-centre button of 320 x 100 reference pixels, its right edge 15 left of the centre, 40 up.
    GameObject& canvas = MakeCanvas();
    GameObject& button = CreateObject("Button", &canvas);
    auto* rt = button.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
    rt->pivot = {1.0f, 1.0f};
    rt->anchoredPosition = {-15.0f, -40.0f};
    rt->sizeDelta = {320.0f, 100.0f};
    button.AddComponent<Image>()->color = RED;
    button.AddComponent<Button>();
    auto* label = button.AddComponent<Text>();
    label->text = "Go";
    label->fontSize = 40.0f;
    StepFrames(1);

    // The scale is the window's height over 1080. At 1920 x 1080 the right edge is 960 - 15 = 945
    // and the bottom 1080 - 40 = 1040, so the corner is (625, 940). At 1080 x 1920 the scale is
    // 1.778 and the canvas 607.5 wide: the right edge is 303.75 - 15 = 288.75, the left edge
    // -31.25, which scales to -55.556.
    const struct {
        Vec2 screen;
        UiRect expected;
    } cases[] = {
        {{1920, 1080}, {{625, 940}, {320, 100}}},
        // Two thirds of the reference height: everything two thirds as large.
        {{1280, 720}, {{416.667f, 626.667f}, {213.333f, 66.667f}}},
        // Wider than the reference shape: the canvas grows wider, the button stays by the centre.
        {{2560, 1080}, {{945, 940}, {320, 100}}},
        // Portrait: the height sets the scale, the narrow canvas pushes the button past the left edge.
        {{1080, 1920}, {{-55.556f, 1671.111f}, {568.889f, 177.778f}}},
    };
    for (const auto& c : cases) {
        // The input side and the painter are each told the size; both get the same one here so
        // that they agree on where the canvas lies.
        In().SetScreenSize(c.screen);
        const std::string what = std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y);
        const RecordingSurface& drawn = Paint(c.screen);
        const auto rects = drawn.OfKind(Kind::Rect);
        ASSERT_EQ(rects.size(), 1u) << what;
        ExpectNear(rects[0].rect, c.expected, what);
        const Shape* text = drawn.FindText("Go");
        ASSERT_NE(text, nullptr) << what;
        ExpectNear(text->rect, c.expected, what);
        // Text scales by the same factor as the rectangle: 40 becomes 26.67 at height 720 and
        // 71.11 at height 1920.
        EXPECT_NEAR(text->text.runs[0].pixelSize, 40.0f * c.screen.y / 1080.0f, 0.01f) << what;
    }
}

// Since the height sets the scale, a height of zero gives a scale of zero. One size has only its
// height at zero, the other has both sides at zero.
TEST_F(WidgetPainterTest, ASizeWithoutAreaDrawsNothing) {
    MakeImage("Panel", MakeCanvas(), {0, 0}, {100, 100}, RED);
    StepFrames(1);
    EXPECT_TRUE(Paint({1280, 0}).Shapes().empty());
    EXPECT_TRUE(Paint({0, 0}).Shapes().empty());
}

TEST_F(WidgetPainterTest, LaterSiblingsAndHigherCanvasesAreDrawnOver) {
    // The popup is created before the canvas it must cover, so drawing in creation order would
    // fail the test.
    GameObject& popup = MakeCanvas("Popup", 5);
    GameObject& hud = MakeCanvas("Hud", 0);
    MakeImage("PopupPanel", popup, {0, 0}, {100, 100}, RED);
    Image& back = MakeImage("Back", hud, {0, 0}, {100, 100}, GREEN);
    MakeImage("Front", hud, {0, 0}, {100, 100}, BLUE);
    // A child of the back panel, though created after Front. It must still come before Front,
    // because a widget's children are drawn before its next sibling.
    MakeImage("OnBack", back.GetGameObject(), {0, 0}, {50, 50}, GREEN.WithAlpha(0.5f));
    // White marks what must not appear. The three white images are switched off in different ways:
    // by the object, by the component and by the canvas, whose order of 9 would otherwise put it
    // on top.
    MakeImage("Hidden", hud, {0, 0}, {100, 100}, Color::White()).GetGameObject().SetActive(false);
    MakeImage("Disabled", hud, {0, 0}, {100, 100}, Color::White()).SetEnabled(false);
    GameObject& off = MakeCanvas("Off", 9);
    off.GetComponent<Canvas>()->SetEnabled(false);
    MakeImage("OnOff", off, {0, 0}, {100, 100}, Color::White());
    StepFrames(1);

    const std::vector<Color> colors = RectColors();
    // An ASSERT, since the lines below index into the list. Four are left: Back, OnBack, Front and
    // PopupPanel.
    ASSERT_EQ(colors.size(), 4u);
    ExpectColor(colors[0], GREEN, "the back panel first");
    ExpectColor(colors[1], GREEN.WithAlpha(0.5f), "its child right after it");
    ExpectColor(colors[2], BLUE, "then its later sibling");
    ExpectColor(colors[3], RED, "the higher canvas last");
}

TEST_F(WidgetPainterTest, AHiddenGroupIsLeftOutAndDrawnAgainOnceShown) {
    GameObject& hud = MakeCanvas("Hud");
    Image& bar = MakeImage("Bar", hud, {0, 0}, {100, 100}, GREEN);
    MakeImage("OnBar", bar.GetGameObject(), {0, 0}, {50, 50}, BLUE);
    MakeImage("Beside", hud, {200, 0}, {100, 100}, RED);
    // The group sits on the bar itself, so it has to hide the bar's own image as well as the
    // child, while the sibling stays.
    auto* group = bar.GetGameObject().AddComponent<CanvasGroup>();
    group->SetVisible(false);
    StepFrames(1);
    std::vector<Color> colors = RectColors();
    ASSERT_EQ(colors.size(), 1u) << "neither the group's object nor its children";
    ExpectColor(colors[0], RED);

    // No frame is run after the switch: the painter reads the group's state at paint time.
    group->SetVisible(true);
    colors = RectColors();
    ASSERT_EQ(colors.size(), 3u);
    ExpectColor(colors[0], GREEN);
    ExpectColor(colors[1], BLUE);
    // The group is left invisible and then disabled, so only the disabling can explain why three
    // rectangles are back.
    group->SetVisible(false);
    group->SetEnabled(false);
    EXPECT_EQ(RectColors().size(), 3u) << "a disabled group hides nothing";
}

TEST_F(WidgetPainterTest, CanvasesOfOneSortOrderGoInSceneOrderWhateverOrderTheyWokeIn) {
    GameObject& first = MakeCanvas("First");
    GameObject& holder = CreateObject("Holder");
    GameObject& nested = CreateObject("Nested", &holder);
    // This canvas is not at the top of the scene but below an object that has no canvas, so it is
    // found only if canvases are looked for at any depth.
    nested.AddComponent<Canvas>();
    GameObject& last = MakeCanvas("Last");
    MakeImage("A", first, {0, 0}, {10, 10}, RED);
    MakeImage("B", nested, {0, 0}, {10, 10}, GREEN);
    MakeImage("C", last, {0, 0}, {10, 10}, BLUE);
    // Woken again last, and moved: the scene's order counts, not the order they became active in.
    first.SetActive(false);
    first.SetActive(true);
    // The top of the scene now reads Last, First, Holder, which gives blue, red, green. Creation
    // order would give red first, and waking order would put red at the end.
    last.GetTransform().SetAsFirstSibling();
    StepFrames(1);

    const std::vector<Color> colors = RectColors();
    ASSERT_EQ(colors.size(), 3u);
    ExpectColor(colors[0], BLUE, "the canvas moved to the front of the scene");
    ExpectColor(colors[1], RED, "then the one woken last");
    ExpectColor(colors[2], GREEN, "the one inside a plain object after its holder's earlier siblings");
}

TEST_F(WidgetPainterTest, TintsLightenForHoverDarkenForPressAndFadeWhenDisabled) {
    // Each channel lies strictly between 0 and 1, so there is room both to lighten and to darken,
    // and an alpha of 0.8 can still fall.
    const Color c{0.5f, 0.4f, 0.2f, 0.8f};
    const Color hovered = WidgetPainter::Tint(c, WidgetState::Hovered);
    const Color pressed = WidgetPainter::Tint(c, WidgetState::Pressed);
    const Color disabled = WidgetPainter::Tint(c, WidgetState::Disabled);
    ExpectColor(WidgetPainter::Tint(c, WidgetState::Normal), c);
    // Only the direction of a tint is checked, so its strength can be tuned without touching this
    // test. The upper bound keeps a lightened channel within range.
    EXPECT_GT(hovered.r, c.r);
    EXPECT_GT(hovered.b, c.b);
    EXPECT_LE(hovered.r, 1.0f);
    EXPECT_LT(pressed.r, c.r);
    EXPECT_LT(pressed.b, c.b);
    EXPECT_LT(disabled.a, c.a);
    // Compared exactly: hover and press must leave alpha untouched, which keeps them distinct from
    // the fade of a disabled widget.
    EXPECT_EQ(hovered.a, c.a);
    EXPECT_EQ(pressed.a, c.a);
}

TEST_F(WidgetPainterTest, AButtonShowsWhatThePointerDoesToIt) {
    GameObject& canvas = MakeCanvas();
    // Created first, so the button's rectangle is element 0 of RectColors throughout the test. It
    // spans x 100 to 300, and Elsewhere spans 600 to 800.
    Image& image = MakeImage("Button", canvas, {100, 100}, {200, 80}, RED);
    auto* button = image.GetGameObject().AddComponent<Button>();
    MakeImage("Elsewhere", canvas, {600, 100}, {200, 80}, BLUE);
    In().InjectPointer({700, 140});
    StepFrames(1);
    ExpectColor(RectColors()[0], RED, "pointer elsewhere");

    // The injected position needs a frame before the paint, as the widget's state follows from
    // input handled during a step.
    In().InjectPointer({150, 140});
    StepFrames(1);
    ExpectColor(RectColors()[0], WidgetPainter::Tint(RED, WidgetState::Hovered), "pointer over it");

    MouseDown({150, 140});
    ExpectColor(RectColors()[0], WidgetPainter::Tint(RED, WidgetState::Pressed), "held down on it");
    // The button is still held down, but the pointer has left it, so it shows neither the pressed
    // nor the hovered tint.
    In().InjectPointer({700, 140});
    StepFrames(1);
    ExpectColor(RectColors()[0], RED, "held, but dragged off it");
    MouseUp({700, 140});

    // A press that began elsewhere does not press the button it is dragged onto.
    MouseDown({700, 140});
    In().InjectPointer({150, 140});
    StepFrames(1);
    ExpectColor(RectColors()[0], WidgetPainter::Tint(RED, WidgetState::Hovered), "dragged on from elsewhere");
    MouseUp({150, 140});

    // The pointer still rests on the button at this point, so the disabled look must win over the
    // hovered one.
    button->interactable = false;
    ExpectColor(RectColors()[0], WidgetPainter::Tint(RED, WidgetState::Disabled), "not interactable");
}

TEST_F(WidgetPainterTest, AFingerOnAButtonPressesIt) {
    Image& image = MakeImage("Button", MakeCanvas(), {100, 100}, {200, 80}, RED);
    image.GetGameObject().AddComponent<Button>();
    // Parks the mouse pointer far from the button, so that the finger alone can account for the
    // pressed tint.
    In().InjectPointer({1500, 900});
    In().InjectTouch(3, {150, 140}, TouchPhase::Began);
    StepFrames(1);
    ExpectColor(RectColors()[0], WidgetPainter::Tint(RED, WidgetState::Pressed));
    // Once the finger is lifted the plain colour returns, not the hovered one: an ended touch
    // leaves no pointer resting on the button.
    In().InjectTouch(3, {150, 140}, TouchPhase::Ended);
    StepFrames(1);
    ExpectColor(RectColors()[0], RED);
}

TEST_F(WidgetPainterTest, AButtonWithoutAnImageStillShowsAPlate) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeWidget("Button", canvas, {100, 100}, {200, 80});
    o.AddComponent<Button>();
    StepFrames(1);
    const auto rects = Paint().OfKind(Kind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    ExpectNear(rects[0].rect, {{100, 100}, {200, 80}}, "plate");
    // The test fixes the plate's place but not its colour; it only has to be visible, or a button
    // without an image could not be found on screen.
    EXPECT_GT(rects[0].color.a, 0.0f);
}

TEST_F(WidgetPainterTest, TheSliderHandleStandsWhereAPressWouldPutTheValue) {
    GameObject& o = MakeWidget("Volume", MakeCanvas(), {100, 100}, {400, 40});
    auto* slider = o.AddComponent<Slider>();
    slider->SetValue(0.25f);
    StepFrames(1);
    // Paints on each call, so it follows the slider's current value. It returns the centre by
    // value, which stays good after the next paint.
    auto handleCentre = [&] {
        // The handle is the last shape, a circle as tall as the slider.
        const Shape& handle = Paint().Shapes().back();
        EXPECT_NEAR(handle.rect.size.x, handle.rect.size.y, 0.01f);
        return handle.rect.Center();
    };
    // The handle's centre travels the full width: 100 + 0.25 * 400 = 200. At value 1 it stands at
    // 500, so half of the handle sticks out past the end.
    EXPECT_NEAR(handleCentre().x, 200.0f, 0.01f);
    EXPECT_NEAR(handleCentre().y, 120.0f, 0.01f);

    // Feeds the drawn position back in as a press. Drawing and input must map between value and x
    // in the same way, or the handle would jump when touched.
    MouseDown(handleCentre());
    MouseUp(handleCentre());
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f) << "a press on the handle leaves the value where it is";
    slider->SetValue(1.0f);
    EXPECT_NEAR(handleCentre().x, 500.0f, 0.01f);
}

TEST_F(WidgetPainterTest, AToggleShowsItsCheckMarkOnlyWhenOn) {
    GameObject& o = MakeWidget("Music", MakeCanvas(), {100, 100}, {200, 50});
    auto* toggle = o.AddComponent<Toggle>();
    StepFrames(1);
    EXPECT_TRUE(Paint().OfKind(Kind::Line).empty());
    // The point lies inside the box at the left, whose side equals the toggle's height of 50.
    Click({110, 120});
    ASSERT_TRUE(toggle->IsOn());
    const auto marks = Paint().OfKind(Kind::Line);
    ASSERT_EQ(marks.size(), 1u);
    // Inside the square box at the toggle's left.
    for (Vec2 p : marks[0].points) {
        // The extra parentheses are needed because the preprocessor splits macro arguments at
        // commas inside braces.
        EXPECT_TRUE((UiRect{{100, 100}, {50, 50}}.Contains(p))) << p.x << ", " << p.y;
    }
}

TEST_F(WidgetPainterTest, AnInputFieldShowsItsTextClippedAndACaretWhileEditing) {
    GameObject& o = MakeWidget("Name", MakeCanvas(), {100, 100}, {400, 60});
    auto* field = o.AddComponent<InputField>();
    field->SetText("Moto");
    StepFrames(1);
    // The pointer leads into the surface, so all checks on it come before the next paint.
    const Shape* text = Paint().FindText("Moto");
    ASSERT_NE(text, nullptr);
    // Before the click the field shows its text without a caret, which ties the caret seen later
    // to editing.
    EXPECT_EQ(text->text.flow, TextFlow::Field);
    EXPECT_FALSE(text->text.caret);
    ASSERT_TRUE(text->clipped);
    ExpectNear(text->clip, {{100, 100}, {400, 60}}, "the text stays inside the field");

    Click({200, 130});
    ASSERT_TRUE(field->IsEditing());
    In().InjectText("Zed");
    StepFrames(1);
    // The caret blinks: over a second of frames it is both shown and hidden.
    int shown = 0;
    int frames = 0;
    for (; frames < 50; ++frames) {
        // Painting before stepping samples each of the 50 frames once, including the first one
        // after the typing.
        const Shape* typed = Paint().FindText("Zed");
        ASSERT_NE(typed, nullptr) << "what is typed shows";
        shown += typed->text.caret ? 1 : 0;
        StepFrames(1);
    }
    EXPECT_GT(shown, 0);
    // Fewer than all frames, so the caret was hidden in at least one; together with the check
    // above this proves that it blinks.
    EXPECT_LT(shown, frames);

    In().InjectKeyDown(KeyCode::Return);
    StepFrames(1);
    EXPECT_FALSE(Paint().FindText("Zed")->text.caret);
}

TEST_F(WidgetPainterTest, ImagesShowOnlyTheirFilledShare) {
    GameObject& canvas = MakeCanvas();
    Image& across = MakeImage("Across", canvas, {0, 0}, {200, 100}, RED);
    across.SetFillMethod(FillMethod::Horizontal);
    across.SetFillAmount(0.5f);
    Image& up = MakeImage("Up", canvas, {0, 200}, {200, 100}, GREEN);
    up.SetFillMethod(FillMethod::Vertical);
    up.SetFillAmount(0.25f);
    Image& round = MakeImage("Round", canvas, {0, 400}, {100, 100}, BLUE);
    round.SetFillMethod(FillMethod::Radial360);
    round.SetFillAmount(0.5f);
    StepFrames(1);

    const RecordingSurface& drawn = Paint();
    const auto rects = drawn.OfKind(Kind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    // Filling from the left, 0.5 * 200 leaves 100 of the width. Filling from the bottom, 0.25 *
    // 100 leaves 25 of the height, so the top moves to 200 + 75 = 275.
    ExpectNear(rects[0].rect, {{0, 0}, {100, 100}}, "left half");
    ExpectNear(rects[1].rect, {{0, 275}, {200, 25}}, "bottom quarter");
    const auto fans = drawn.OfKind(Kind::Fan);
    ASSERT_EQ(fans.size(), 1u);
    // A radial fill is recorded as a fan, not a rectangle, which is why only two rectangles are
    // counted. Its first point is the hub: (0 + 50, 400 + 50).
    EXPECT_EQ(fans[0].points.front(), Vec2(50, 450)) << "the fan turns about the image's centre";
}

TEST_F(WidgetPainterTest, APictureIsATileWithItsGlyphAndTellsItsNaturalSize) {
    Image& image = MakeImage("Icon", MakeCanvas(), {100, 100}, {80, 80}, Color{1, 1, 1, 0.5f});
    image.SetPicture({"stand_guard"});
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    StepFrames(1);
    // The size is learned by painting, so SetNativeSize further down has to come after Paint.
    EXPECT_FALSE(Widgets().PictureSize(image.GetPicture())) << "not known before it is drawn";

    const RecordingSurface& drawn = Paint();
    const PictureTile tile = PictureTile::ForName("stand_guard");
    const auto rects = drawn.OfKind(Kind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    ExpectColor(rects[0].color, tile.color.WithAlpha(0.5f), "the tile tinted by the image's colour");
    // The tile keeps its full size and a clip does the cutting: 0.5 * 80 = 40 wide. Shrinking the
    // tile instead would move or squeeze its letters.
    ExpectNear(rects[0].rect, {{100, 100}, {80, 80}}, "the whole tile");
    ASSERT_TRUE(rects[0].clipped);
    ExpectNear(rects[0].clip, {{100, 100}, {40, 80}}, "cut to the filled half");
    const Shape* glyph = drawn.FindText("SG");
    ASSERT_NE(glyph, nullptr);
    // The image's alpha must reach the letters too, or they would stay solid on a half-faded tile.
    EXPECT_FLOAT_EQ(glyph->text.runs[0].color.a, 0.5f);

    ASSERT_TRUE(Widgets().PictureSize(image.GetPicture()));
    image.SetNativeSize();
    EXPECT_EQ(image.GetGameObject().GetComponent<RectTransform>()->sizeDelta, PictureTile::NATURAL_SIZE);
}

// The shipped atlas holds the cash picture: it is drawn from there, square in the middle of a wide image.
TEST_F(WidgetPainterTest, APictureOfTheAtlasIsDrawnFromItSquareAndTinted) {
    // The expected part is looked up rather than written out, so the atlas can be packed anew
    // without changing this test.
    const std::optional<UiRect> uv = PictureAtlas::Shared().Find("cash");
    ASSERT_TRUE(uv) << "the shipped atlas has a picture for cash";
    Image& image = MakeImage("Icon", MakeCanvas(), {100, 100}, {120, 60}, Color{1, 1, 1, 0.5f});
    image.SetPicture({"cash"});
    StepFrames(1);
    const RecordingSurface& drawn = Paint();
    EXPECT_TRUE(drawn.OfKind(Kind::Rect).empty()) << "no tile behind it";
    EXPECT_EQ(drawn.FindText("Ca"), nullptr) << "no letters";
    const auto pictures = drawn.OfKind(Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The square's side is the shorter one, 60. The spare width of 120 - 60 is split evenly, so x
    // is 100 + 30 = 130.
    ExpectNear(pictures[0].rect, {{130, 100}, {60, 60}}, "square in the middle");
    ExpectNear(pictures[0].uv, *uv, "the atlas's part for cash");
    EXPECT_FLOAT_EQ(pictures[0].color.a, 0.5f);
}

TEST_F(WidgetPainterTest, AScrollListClipsWhatIsInsideIt) {
    GameObject& canvas = MakeCanvas();
    GameObject& list = MakeWidget("List", canvas, {100, 100}, {300, 200});
    list.AddComponent<ScrollList>();
    GameObject& entry = MakeWidget("Entry", list, {0, 0}, {300, 150});
    entry.AddComponent<Image>()->color = RED;
    // A later sibling of the list, so it is drawn after the list's content and shows whether the
    // clip was closed in time.
    MakeImage("Outside", canvas, {0, 0}, {50, 50}, BLUE);
    StepFrames(1);
    const auto rects = Paint().OfKind(Kind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_TRUE(rects[0].clipped);
    ExpectNear(rects[0].clip, {{100, 100}, {300, 200}}, "an entry is cut to the list");
    EXPECT_FALSE(rects[1].clipped) << "the list's clip ends with it";
}

TEST_F(WidgetPainterTest, LabelsGrowWithTheirWidgetsScaleAndReadTheirMarkup) {
    GameObject& canvas = MakeCanvas();
    GameObject& badge = MakeWidget("Badge", canvas, {100, 100}, {200, 100});
    // Only the parent is scaled. The label inherits it, so its width goes from 200 to 400 and its
    // font from 30 to 60.
    badge.GetTransform().SetLocalScale({2, 2, 1});
    auto* label = MakeWidget("Label", badge, {0, 0}, {200, 100}).AddComponent<RichText>();
    label->text = "<b>New</b> bike";
    label->fontSize = 30.0f;
    StepFrames(1);
    const Shape* text = Paint().FindText("New");
    ASSERT_NE(text, nullptr);
    // The markup splits the label into a bold run and a plain one; the tags vanish, but the space
    // before "bike" stays with the second run.
    ASSERT_EQ(text->text.runs.size(), 2u);
    EXPECT_TRUE(text->text.runs[0].bold);
    EXPECT_EQ(text->text.runs[1].text, " bike");
    EXPECT_FALSE(text->text.runs[1].bold);
    EXPECT_NEAR(text->text.runs[0].pixelSize, 60.0f, 0.01f);
    EXPECT_NEAR(text->rect.size.x, 400.0f, 0.01f);
}

TEST_F(WidgetPainterTest, AWorldSpaceCanvasIsDrawnWhereItsObjectShows) {
    CreateObject("Camera").AddComponent<Camera>();
    GameObject& sign = CreateObject("Sign");
    sign.GetTransform().SetPosition({0, 0, 10});
    auto* canvas = sign.AddComponent<Canvas>();
    canvas->worldSpace = true;
    auto* rt = sign.AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    GameObject& panel = CreateObject("Panel", &sign);
    auto* prt = panel.AddComponent<RectTransform>();
    // Anchors at both corners and no extra size make the panel fill its parent, so the rectangle
    // drawn shows where the canvas itself lies.
    prt->anchorMin = Vec2(0.0f);
    prt->anchorMax = Vec2(1.0f);
    prt->sizeDelta = Vec2(0.0f);
    panel.AddComponent<Image>()->color = RED;
    StepFrames(1);

    const auto rects = Paint().OfKind(Kind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    // The middle of 1920 x 1080 is (960, 540); half of 200 x 100 taken off gives (860, 490).
    ExpectNear(rects[0].rect, {{860, 490}, {200, 100}}, "centred on the screen's middle");
    // Moved without running a frame, so the canvas's place on screen must be worked out while
    // painting.
    sign.GetTransform().SetPosition({0, 0, -10});
    EXPECT_TRUE(Paint().Shapes().empty()) << "behind the camera";
}

} // namespace
} // namespace engine
