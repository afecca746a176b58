/*
 * Checks the arithmetic that turns anchors, pivot, position and size into rectangles, first on the
 * 1920 by 1080 reference canvas and then in window pixels. Place builds a widget from a set of
 * values under a given parent, and the tests compare its computed rectangle with one worked out by
 * hand. Y grows downwards, and a rectangle is written as its top left corner and its size.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RectValues {
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
};

struct RectCase {
    const char* what;
    RectValues rt;
    UiRect expected;
};

class RectTransformTest : public UiTestWorld {
public:
    // Returns the new component so that a test can measure it or use its object as the parent of
    // another widget.
    RectTransform& Place(const RectValues& values, GameObject& parent) {
        GameObject& o = CreateObject("W", &parent);
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchorMin = values.anchorMin;
        rt->anchorMax = values.anchorMax;
        rt->pivot = values.pivot;
        rt->anchoredPosition = values.anchoredPosition;
        rt->sizeDelta = values.sizeDelta;
        return *rt;
    }
};

// Keeps the tables short. The arguments fill RectValues by position, so their order must match its
// fields.
RectValues Rect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    return {anchorMin, anchorMax, pivot, position, size};
}

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizePlaceTheWidgetOnTheReferenceCanvas) {
    const Vec2 screen = RectTransform::REFERENCE_SIZE;
    // The size is the anchor span plus sizeDelta, and the pivot point of the widget lands on the
    // anchor plus the position. Centred: (960, 540) minus half of 200 by 100 gives (860, 490).
    // Bottom right: 1920 - 10 - 100 = 1810 and 1080 - 10 - 50 = 1020. With anchors stretched over
    // the canvas, a sizeDelta of -40 leaves 1880 by 1040, a margin of 20 on each side.
    const RectCase cases[] = {
        {"centred",
         Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}),
         {{860, 490}, {200, 100}}},
        {"top left corner", Rect({0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}), {{20, 30}, {100, 50}}},
        {"bottom right, pivot at its own corner",
         Rect({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}),
         {{1810, 1020}, {100, 50}}},
        {"stretched with a margin",
         Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}),
         {{20, 20}, {1880, 1040}}},
        {"stretched across the top",
         Rect({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}),
         {{0, 10}, {1920, 80}}},
    };
    GameObject& canvas = MakeCanvas();
    for (const RectCase& c : cases) {
        EXPECT_EQ(Place(c.rt, canvas).CanvasRect(screen), c.expected) << c.what;
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentAndItsScaleAboutThePivot) {
    GameObject& canvas = MakeCanvas();
    RectTransform& panel = Place(Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}), canvas);
    RectTransform& child = Place(Rect({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}), panel.GetGameObject());
    const Vec2 screen = RectTransform::REFERENCE_SIZE;
    // The panel's corner is at (760, 440), and the child sits (10, 20) further in.
    EXPECT_EQ(child.CanvasRect(screen), (UiRect{{770, 460}, {100, 40}}));
    // Halving the scale about the centred pivot moves the panel's corner to (860, 490). The
    // child's offset shrinks to (5, 10) and its size to 50 by 20, while Size still reports the
    // unscaled 100 by 40.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    EXPECT_EQ(panel.CanvasRect(screen), (UiRect{{860, 490}, {200, 100}}));
    EXPECT_EQ(child.CanvasRect(screen), (UiRect{{865, 500}, {50, 20}}));
    EXPECT_EQ(child.Size(screen), Vec2(100, 40)) << "layouts work before scale";
}

TEST_F(RectTransformTest, ObjectsWithoutARectanglePassTheirParentsThrough) {
    GameObject& canvas = MakeCanvas();
    RectTransform& panel = Place(Rect({0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300}), canvas);
    // Has no RectTransform, so the leaf is anchored to the panel: its bottom right corner (400,
    // 400) minus 50 gives 350.
    GameObject& group = CreateObject("Group", &panel.GetGameObject());
    RectTransform& leaf = Place(Rect({1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}), group);
    EXPECT_EQ(leaf.CanvasRect(RectTransform::REFERENCE_SIZE), (UiRect{{350, 350}, {50, 50}}));
}

TEST_F(RectTransformTest, ScreenRectScalesToTheWindowAndWiderWindowsWidenTheCanvas) {
    GameObject& canvas = MakeCanvas();
    RectTransform& right = Place(Rect({1, 0}, {1, 0}, {1, 0}, {0, 0}, {120, 60}), canvas);
    // The window is two thirds of the reference size: 1800 becomes 1200, and 120 by 60 becomes 80
    // by 40.
    EXPECT_EQ(right.ScreenRect({1280, 720}), (UiRect{{1200, 0}, {80, 40}}));
    // The extra width goes to the canvas and not to the scale, so the widget keeps its size and
    // its left edge moves to 2560 - 120 = 2440.
    EXPECT_EQ(RectTransform::CanvasSize({2560, 1080}), Vec2(2560, 1080));
    EXPECT_EQ(right.ScreenRect({2560, 1080}), (UiRect{{2440, 0}, {120, 60}})) << "anchored to the right edge";
    // A window of zero size must still give finite numbers, not a division by zero.
    const UiRect minimised = right.ScreenRect({0, 0});
    EXPECT_TRUE(std::isfinite(minimised.min.x) && std::isfinite(minimised.size.x));
}

} // namespace
} // namespace engine
