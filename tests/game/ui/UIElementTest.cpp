/*
 * Drives touch areas through their pointer handlers and checks when the inactivity event comes and
 * who raises it. The static flags isPointerDown and isPointerUp are shared by the elements, so
 * while one waits, a touch on another starts no timer. They are clear again once the event has
 * been raised or the waiting element has left the scene.
 */
#include "game/ui/UIElement.h"

#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Two touch areas whose inactivity events write their own names, in quarter-second frames. The shared flags
// are process-wide, so every test starts and ends with them clear.
class UIElementTest : public UtilTestWorld {
protected:
    UIElementTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        SetFrameTime(0.25);
        UIElement::isPointerDown = false;
        UIElement::isPointerUp = false;
        a = &Element("A");
        b = &Element("B");
        StepFrames(1);
    }
    void TearDown() override {
        // The world goes down first and the flags are cleared last, so whatever an element does to
        // them on its way out cannot reach the next test.
        UtilTestWorld::TearDown();
        UIElement::isPointerDown = false;
        UIElement::isPointerUp = false;
    }

    // `fields` is pasted right behind the event's value, so it must be empty or begin with a
    // comma.
    UIElement& Element(const std::string& name, const std::string& fields = "") {
        return *Build(R"({"name": ")" + name + R"(", "components": [{"type": "UIElement",
                        "onDelayAfterLastTouched": )" +
                      Says(name) + fields + "}]}")
                    .GetComponent<UIElement>();
    }
    static void Touch(UIElement& element) {
        element.OnPointerDown();
        element.OnPointerUp();
    }

    UIElement* a = nullptr;
    UIElement* b = nullptr;
};

TEST_F(UIElementTest, TheFirstReleaseAnywhereStartsTheOnlyTimerAndLaterTouchesAreIgnored) {
    Touch(*a);
    StepSeconds(30);
    Touch(*b);
    // 30 + 89.75 is 119.75 s, one frame short of the delay. Had B's touch restarted the timer, the
    // event would be due at 150 s and the next check would fail.
    StepSeconds(89.75);
    EXPECT_TRUE(journal->notes.empty());
    StepSeconds(0.25);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"A"}) << "120 s after A's release, raised by A";
    EXPECT_FALSE(UIElement::isPointerDown);
    EXPECT_FALSE(UIElement::isPointerUp);
    StepSeconds(200);
    EXPECT_TRUE(journal->notes.empty()) << "B's touch during the wait started nothing";

    Touch(*b);
    StepSeconds(120);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"B"}) << "the next touch starts the cycle again";
}

TEST_F(UIElementTest, TheDelayIsTakenOnceWhenTheElementIsMade) {
    UIElement& quick = Element("Quick", R"(, "delayAfterLastTouched": 5)");
    StepFrames(1);
    // Changed after a frame has passed: were the field read at the release, the event would come
    // after 50 s and not 5.
    quick.delayAfterLastTouched = 50.0f;
    Touch(quick);
    StepSeconds(5);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"Quick"});
}

TEST_F(UIElementTest, AReleaseBeforeItsPressStillEndsInAnEvent) {
    a->OnPointerUp();
    StepSeconds(10);
    a->OnPointerDown();
    a->OnPointerUp();
    // By now more than 120 s have passed since the first release, so a first timer left running
    // would have written its note.
    StepSeconds(119.75);
    EXPECT_TRUE(journal->notes.empty()) << "the press stopped the first timer; the release restarted it";
    StepSeconds(0.25);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"A"});
}

TEST_F(UIElementTest, AnElementLeavingTheSceneMidWaitFreesTheSharedFlags) {
    Touch(*a);
    StepSeconds(10);
    // A's own event would have come 110 s after B's touch, so the single note at the end shows
    // that A's wait was dropped as well.
    a->GetGameObject().SetActive(false);
    EXPECT_FALSE(UIElement::isPointerUp) << "otherwise no timer could ever start again";
    Touch(*b);
    StepSeconds(120);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"B"});
}

} // namespace
