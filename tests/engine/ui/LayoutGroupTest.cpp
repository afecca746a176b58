/*
 * Checks where a LayoutGroup puts its entries and how long it reports its content to be. Each test
 * builds one list with fixed spacing and padding, adds entries at a position the layout must
 * overwrite, then lets a frame pass or calls Arrange before reading rectangles in canvas units.
 */
#include "engine/ui/LayoutGroup.h"

#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

class LayoutGroupTest : public UiTestWorld {
public:
    // The list starts at (100, 100) and its padding is 5, so entries begin at 105 and a 400 wide
    // list leaves 390 across.
    LayoutGroup& MakeList(LayoutDirection direction) {
        GameObject& canvas = MakeCanvas();
        GameObject& list = MakeWidget("List", canvas, {100, 100}, {400, 600});
        auto* group = list.AddComponent<LayoutGroup>();
        group->direction = direction;
        group->spacing = 10.0f;
        group->padding = 5.0f;
        return *group;
    }
    GameObject& Entry(LayoutGroup& list, const char* name, Vec2 size) {
        // Far from any expected place, so an entry the layout missed would stand out.
        return MakeWidget(name, list.GetGameObject(), {999, 999}, size);
    }
    UiRect RectOf(GameObject& o) {
        return o.GetComponent<RectTransform>()->CanvasRect(RectTransform::REFERENCE_SIZE);
    }
};

TEST_F(LayoutGroupTest, EntriesStackInSiblingOrderAcrossTheListsWidth) {
    LayoutGroup& list = MakeList(LayoutDirection::Vertical);
    GameObject& a = Entry(list, "A", {50, 100});
    GameObject& b = Entry(list, "B", {50, 40});
    GameObject& c = Entry(list, "C", {50, 60});
    StepFrames(1);
    // Each entry starts where the last one ended plus the spacing of 10: 105, then 105 + 100 + 10
    // = 215, then 215 + 40 + 10 = 265. The width of 50 is stretched to 390 and the heights are
    // kept.
    EXPECT_EQ(RectOf(a), (UiRect{{105, 105}, {390, 100}}));
    EXPECT_EQ(RectOf(b), (UiRect{{105, 215}, {390, 40}}));
    EXPECT_EQ(RectOf(c), (UiRect{{105, 265}, {390, 60}}));
    EXPECT_EQ(list.ContentLength(), 5 + 100 + 10 + 40 + 10 + 60 + 5);
}

TEST_F(LayoutGroupTest, MovedAndHiddenEntriesReflow) {
    LayoutGroup& list = MakeList(LayoutDirection::Vertical);
    GameObject& a = Entry(list, "A", {50, 100});
    GameObject& b = Entry(list, "B", {50, 40});
    GameObject& c = Entry(list, "C", {50, 60});
    // C now leads at 105 and A follows at 105 + 60 + 10 = 175. The hidden B takes up neither its
    // height nor a gap.
    c.GetTransform().SetAsFirstSibling();
    b.SetActive(false);
    StepFrames(1);
    EXPECT_EQ(RectOf(c).min.y, 105.0f);
    EXPECT_EQ(RectOf(a).min.y, 175.0f);
    EXPECT_EQ(list.ContentLength(), 5 + 60 + 10 + 100 + 5);
}

TEST_F(LayoutGroupTest, HorizontalListKeepsEachEntrysOwnHeightWithoutStretch) {
    LayoutGroup& list = MakeList(LayoutDirection::Horizontal);
    list.stretchAcross = false;
    GameObject& a = Entry(list, "A", {80, 30});
    GameObject& b = Entry(list, "B", {120, 50});
    // Arranges at once, without a frame. B starts at 105 + 80 + 10 = 195, and both keep their own
    // heights.
    list.Arrange();
    EXPECT_EQ(RectOf(a), (UiRect{{105, 105}, {80, 30}}));
    EXPECT_EQ(RectOf(b), (UiRect{{195, 105}, {120, 50}}));
}

} // namespace
} // namespace engine
