/*
 * Sends clicks, drags and touches through the UI and checks which widget hears them. Buttons add
 * their names to one shared log when clicked, so a test reads off both who was hit and in what
 * order. The cases cover stacking, blocking, hiding, window scale and fingers, then widgets that
 * follow a held pointer: sliders, touch areas and scroll lists. Widget positions are relative to
 * their parent and in canvas units, whereas pointer positions are in window pixels.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class UiRoutingTest : public UiTestWorld {
public:
    Button& MakeButton(const char* name, GameObject& parent, Vec2 min, Vec2 size) {
        GameObject& o = MakeWidget(name, parent, min, size);
        o.AddComponent<Image>();
        auto* button = o.AddComponent<Button>();
        // Captures the pointer and not a copy of the text, so the name must outlive the button.
        button->AddListener([this, name] { clicks.push_back(name); });
        return *button;
    }

    std::vector<std::string> clicks;
};

TEST_F(UiRoutingTest, AClickPressesTheButtonUnderThePointer) {
    GameObject& canvas = MakeCanvas();
    MakeButton("Left", canvas, {0, 0}, {100, 100});
    MakeButton("Right", canvas, {200, 0}, {100, 100});
    Click({250, 50});
    // Falls in the gap between the buttons: it logs nothing and drops the selection left by the
    // first click.
    Click({150, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right"}));
    EXPECT_EQ(Widgets().Selected(), nullptr) << "a press on nothing clears the selection";
}

TEST_F(UiRoutingTest, TheTopMostWidgetTakesThePressAndHidesWhatIsUnder) {
    GameObject& hud = MakeCanvas("Hud");
    MakeButton("Under", hud, {0, 0}, {200, 200});
    MakeButton("Over", hud, {50, 50}, {100, 100});
    // Over is the later sibling, so it lies on top where the two overlap.
    Click({100, 100});
    GameObject& panel = MakeWidget("Panel", hud, {0, 0}, {1920, 1080});
    panel.AddComponent<Image>();
    // The panel covers the whole canvas and swallows this click, although it has no button of its
    // own.
    Click({100, 100});
    panel.GetComponent<Image>()->raycastTarget = false;
    // With its raycast target off the panel lets presses through. This point is outside Over,
    // which starts at 50, so Under gets it.
    Click({20, 20});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

TEST_F(UiRoutingTest, CanvasesStackBySortOrder) {
    // Made first but with the higher order, so sort order has to win over creation order.
    GameObject& popup = MakeCanvas("Popup", 5);
    GameObject& hud = MakeCanvas("Hud", 0);
    MakeButton("PopupButton", popup, {0, 0}, {100, 100});
    MakeButton("HudButton", hud, {0, 0}, {100, 100});
    Click({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"PopupButton"}));
}

TEST_F(UiRoutingTest, APressOnALabelGoesToItsButton) {
    GameObject& canvas = MakeCanvas();
    Button& buy = MakeButton("Buy", canvas, {100, 100}, {200, 80});
    GameObject& label = MakeWidget("Label", buy.GetGameObject(), {10, 10}, {100, 40});
    label.AddComponent<Text>()->text = "BUY";
    // The label starts at (110, 110) on the canvas, so it is what the pointer hits; the click then
    // goes up to the button that holds it.
    EXPECT_EQ(Widgets().HitTest({120, 120}), &label);
    Click({120, 120});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Buy"}));
}

TEST_F(UiRoutingTest, ANonInteractableButtonBlocksButDoesNotClick) {
    GameObject& canvas = MakeCanvas();
    MakeButton("Under", canvas, {0, 0}, {200, 200});
    Button& over = MakeButton("Over", canvas, {0, 0}, {100, 100});
    over.interactable = false;
    // The disabled button still takes the hit, so the click must not fall through to Under.
    Click({50, 50});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiRoutingTest, InactiveWidgetsAreNotHit) {
    GameObject& canvas = MakeCanvas();
    MakeButton("Under", canvas, {0, 0}, {200, 200});
    Button& over = MakeButton("Over", canvas, {0, 0}, {100, 100});
    over.GetGameObject().SetActive(false);
    // Reaches Under, because an inactive widget does not block. The second click finds the whole
    // canvas inactive and logs nothing.
    Click({50, 50});
    canvas.SetActive(false);
    Click({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
}

// Switched by visibility, the group's widgets stay active: nothing of theirs is switched off or on.
TEST_F(UiRoutingTest, AHiddenGroupIsNotHitAndKeepsItsWidgetsActive) {
    GameObject& canvas = MakeCanvas();
    MakeButton("Under", canvas, {0, 0}, {200, 200});
    GameObject& bar = MakeWidget("Bar", canvas, {0, 0}, {100, 100});
    Button& over = MakeButton("Over", bar, {0, 0}, {100, 100});
    auto* group = bar.AddComponent<CanvasGroup>();
    group->SetVisible(false);
    // Goes through the hidden group to Under; once the group is shown again, the same point hits
    // Over.
    Click({50, 50});
    EXPECT_TRUE(over.IsActiveAndEnabled());
    // A group hides what is beneath it, not what is above: the button reads as hidden while the
    // canvas stays visible.
    EXPECT_FALSE(CanvasGroup::Visible(over.GetGameObject()));
    EXPECT_TRUE(CanvasGroup::Visible(canvas));
    group->SetVisible(true);
    Click({50, 50});
    EXPECT_TRUE(CanvasGroup::Visible(over.GetGameObject()));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Over"}));
}

TEST_F(UiRoutingTest, ReleasingElsewhereClicksNothing) {
    GameObject& canvas = MakeCanvas();
    MakeButton("A", canvas, {0, 0}, {100, 100});
    MakeButton("B", canvas, {200, 0}, {100, 100});
    // Pressed on A and released on B: neither of them counts it as a click.
    MouseDown({50, 50});
    MouseUp({250, 50});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiRoutingTest, PointerPositionsFollowTheWindowScale) {
    In().SetScreenSize({1280, 720});
    GameObject& canvas = MakeCanvas();
    MakeButton("Corner", canvas, {1800, 1000}, {120, 80});
    // The canvas is 1.5 times the window, so this lands at (1875, 1050), inside the button. Taken
    // as canvas units it would miss.
    Click({1250, 700});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Corner"}));
}

TEST_F(UiRoutingTest, ATapOfAFingerClicks) {
    GameObject& canvas = MakeCanvas();
    MakeButton("Tap", canvas, {0, 0}, {100, 100});
    In().InjectTouch(3, {40, 40}, TouchPhase::Began);
    StepFrames(1);
    EXPECT_TRUE(clicks.empty());
    // The finger drifts by a couple of pixels before lifting, which still counts as a tap. The
    // click comes with the lift, not with the touch.
    In().InjectTouch(3, {42, 41}, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Tap"}));
    In().InjectTouch(4, {40, 40}, TouchPhase::Began);
    StepFrames(1);
    In().InjectTouch(4, {40, 40}, TouchPhase::Canceled);
    StepFrames(1);
    EXPECT_EQ(clicks.size(), 1u) << "a cancelled touch clicks nothing";
}

TEST_F(UiRoutingTest, ASliderFollowsThePointerFromThePress) {
    GameObject& canvas = MakeCanvas();
    auto* slider = MakeWidget("Music", canvas, {100, 100}, {400, 40}).AddComponent<Slider>();
    std::vector<float> values;
    slider->AddListener([&](float v) { values.push_back(v); });
    // The value is the distance along the 400 wide track: (200 - 100) / 400 = 0.25 on the press,
    // 0.75 at 400, and held at 1 beyond the right end. Releasing at the same spot adds no further
    // value.
    MouseDown({200, 120});
    In().InjectPointer({400, 120});
    StepFrames(1);
    In().InjectPointer({900, 120});
    StepFrames(1);
    MouseUp({900, 120});
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_TRUE(slider->IsSelected());
}

TEST_F(UiRoutingTest, ATouchAreaHearsThePressAndTheReleaseWherever) {
    GameObject& canvas = MakeCanvas();
    auto* area = MakeWidget("Look", canvas, {0, 0}, {960, 1080}).AddComponent<TouchArea>();
    std::vector<std::string> heard;
    area->AddDownListener([&] { heard.push_back("down"); });
    area->AddUpListener([&] { heard.push_back("up"); });
    MouseDown({100, 100});
    // Far outside the 960 wide area. The release still belongs to the area that took the press.
    MouseUp({1500, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

class ScrollListRoutingTest : public UiRoutingTest {
public:
    // A 300-high window onto ten 100-high entries.
    ScrollList& MakeList() {
        GameObject& canvas = MakeCanvas();
        GameObject& view = MakeWidget("List", canvas, {0, 0}, {400, 300});
        view.AddComponent<Image>();
        auto* list = view.AddComponent<ScrollList>();
        for (int i = 0; i < 10; ++i) {
            MakeButton(names[static_cast<size_t>(i)].c_str(), view, {0, 0}, {400, 100});
        }
        // Lays the entries out now, so that the scroll range is known before the first frame.
        list->Arrange();
        return *list;
    }

    // Kept as a member because the button listeners hold pointers into these strings; do not
    // change the list once buttons exist.
    std::vector<std::string> names{"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"};
};

TEST_F(ScrollListRoutingTest, DraggingScrollsAndClicksNothing) {
    ScrollList& list = MakeList();
    // Ten entries of 100 make 1000, less the 300 high window.
    EXPECT_EQ(list.MaxScroll(), 700.0f);
    // Dragging upwards raises the scroll. The pointer starts on an entry, but because it moved
    // this far the release must not click one.
    MouseDown({100, 250});
    In().InjectPointer({100, 150});
    StepFrames(1);
    MouseUp({100, 50});
    EXPECT_TRUE(clicks.empty());
    EXPECT_GT(list.Scroll(), 100.0f);
    list.SetScroll(5000.0f);
    EXPECT_EQ(list.Scroll(), 700.0f);
    list.SetScroll(200.0f);
    StepFrames(1);
    // Scrolled by 200, window height 50 is content height 250, which lies in E2 (200 to 300).
    Click({100, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"E2"}));
}

TEST_F(ScrollListRoutingTest, EntriesOutsideTheWindowCannotBeHit) {
    MakeList();
    // Inside E4's own rectangle, 400 to 500, but below the window's lower edge at 300.
    Click({100, 450});
    EXPECT_TRUE(clicks.empty()) << "E4 lies below the window";
}

} // namespace
} // namespace engine
