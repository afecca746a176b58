/*
 * Drives buttons, toggles and sliders from code and records what they report. Each test makes one
 * widget on its own canvas, attaches listeners or an action list, then changes the widget and
 * compares the recorded calls with the expected ones. Together they pin down the order of
 * notification, which changes are silent, when a press is refused, and how values are clamped.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class WidgetEventsTest : public UiTestWorld {
public:
    // Each call makes a new canvas too, so two widgets from Make would not share one. The
    // reference stays usable as long as the world keeps the object.
    template <class W> W& Make(const char* name) {
        GameObject& canvas = MakeCanvas();
        return *MakeWidget(name, canvas, {0, 0}, {100, 100}).AddComponent<W>();
    }
    // A designer's action list that shows an object, as scenes bind notices to buttons.
    static ActionList Shows(GameObject& target) {
        // The action carries the target both as a path and as a pointer, so the object must
        // outlive the list made here.
        Action show{target.Path(), "SetActive", {Json(true)}, &target};
        return ActionList({show});
    }
    std::vector<std::string> heard;
};

TEST_F(WidgetEventsTest, PressRunsTheActionListThenTheListenersInOrder) {
    Button& button = Make<Button>("Buy");
    GameObject& notice = CreateObject("Notice");
    notice.SetActive(false);
    button.onClick = Shows(notice);
    // The listener reads the notice's state at the moment it runs, so the recorded text itself
    // proves whether the action list had already acted.
    button.AddListener(
        [&] { heard.push_back(notice.ActiveSelf() ? "first, after the list" : "first, before the list"); });
    button.AddListener([&] { heard.push_back("second"); });
    EXPECT_TRUE(button.Press());
    EXPECT_TRUE(notice.ActiveSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"first, after the list", "second"}));
    EXPECT_TRUE(button.IsSelected());
}

TEST_F(WidgetEventsTest, PressIsRefusedWhenNotInteractableOrNotActive) {
    Button& button = Make<Button>("Buy");
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // Each of the three refusals is tried alone: the earlier obstacle is removed before the next
    // is set, so no refusal can hide behind another.
    button.interactable = false;
    EXPECT_FALSE(button.Press());
    button.interactable = true;
    button.GetGameObject().SetActive(false);
    EXPECT_FALSE(button.Press());
    button.GetGameObject().SetActive(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsSelected());
}

// The same rule as the event hub's: a press calls the listeners that were there when it began.
TEST_F(WidgetEventsTest, ListenersRemovedWhileNotifyingRunThatRoundOnlyAndAddedOnesWaitForTheNextRound) {
    Button& button = Make<Button>("Buy");
    int second = 0;
    int late = 0;
    // Declared ahead of the first listener, which captures it by reference, and filled in below
    // once the second listener exists.
    engine::ListenerId secondId = engine::NO_LISTENER;
    bool added = false;
    button.AddListener([&] {
        button.RemoveListener(secondId);
        // Without this flag each press would add one more listener, and late would no longer count
        // a single one.
        if (!added) {
            added = true;
            button.AddListener([&] { ++late; });
        }
    });
    secondId = button.AddListener([&] { ++second; });
    button.Press();
    // The first press still reaches the second listener although the first one has just removed
    // it. The second press leaves it at 1 and calls the late one for the first time.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 0);
    button.Press();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(button.RemoveListener(secondId));
}

TEST_F(WidgetEventsTest, ToggleNotifiesOnlyOnChangeAndNeverWithoutNotify) {
    Toggle& toggle = Make<Toggle>("AutoSale");
    std::vector<bool> states;
    toggle.AddListener([&](bool on) { states.push_back(on); });
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.IsOn());
    toggle.Press();
    EXPECT_TRUE(toggle.IsOn());
    toggle.interactable = false;
    EXPECT_FALSE(toggle.Press());
    EXPECT_TRUE(toggle.IsOn());
    toggle.SetIsOn(false);
    // The three entries come from the first SetIsOn(true), the accepted Press and the last
    // SetIsOn(false). The repeated true, the silent false and the refused press add nothing.
    EXPECT_EQ(states, (std::vector<bool>{true, true, false}))
        << "code may set a toggle a player cannot press";
}

TEST_F(WidgetEventsTest, ToggleRunsItsActionListOnChange) {
    Toggle& toggle = Make<Toggle>("AutoSale");
    GameObject& notice = CreateObject("Notice");
    notice.SetActive(false);
    toggle.onValueChanged = Shows(notice);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_FALSE(notice.ActiveSelf());
    // Switching off is a change as well, so the list runs. It passes its own argument, true, and
    // not the toggle's state, which is why the notice is shown while the toggle goes off.
    toggle.SetIsOn(false);
    EXPECT_TRUE(notice.ActiveSelf());
}

TEST_F(WidgetEventsTest, SliderSetWithoutNotifyIsSilentAndSetValueNotifiesChangesOnly) {
    Slider& slider = Make<Slider>("Music");
    std::vector<float> values;
    slider.AddListener([&](float v) { values.push_back(v); });
    slider.SetValueWithoutNotify(0.75f);
    EXPECT_EQ(slider.Value(), 0.75f);
    slider.SetValue(0.75f);
    slider.SetValue(0.25f);
    slider.SetValue(7.0f);
    slider.SetValue(NAN);
    // Setting 0.75 again is no change, 0.25 is heard as given, 7 is clamped to 1, and NaN ends up
    // as 0 instead of being stored.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    slider.SetValueWithoutNotify(-3.0f);
    EXPECT_EQ(slider.Value(), 0.0f) << "clamped even without notifying";
}

TEST_F(WidgetEventsTest, SliderRangeComesTheRightWayRound) {
    Slider& slider = Make<Slider>("Sensitivity");
    slider.SetRange(5.0f, 1.0f);
    EXPECT_EQ(slider.MinValue(), 1.0f);
    EXPECT_EQ(slider.MaxValue(), 5.0f);
    EXPECT_EQ(slider.Value(), 1.0f) << "moved into the new range";
    slider.SetNormalizedValue(0.5f);
    // Halfway through 1 to 5 is 1 + 0.5 * 4 = 3, and reading it back gives (3 - 1) / 4 = 0.5.
    EXPECT_EQ(slider.Value(), 3.0f);
    EXPECT_EQ(slider.NormalizedValue(), 0.5f);
}

} // namespace
} // namespace engine
