// The interface size: stored, applied at once to the panels, never past what fits the screen.
#include "game/ui/InterfaceScale.h"

#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Fixture with two panels that meet the screen limit at different scales: Small has room to grow
// to almost twice its size, Wide runs out of width just above 1.
class InterfaceScaleTest : public UtilTestWorld {
protected:
    InterfaceScaleTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        Build(R"({"name": "UI", "components": [{"type": "Canvas"},
            {"type": "InterfaceScale", "panels": ["UI/Small", "UI/Wide"], "label": "UI/Value"}], "children": [
            {"name": "Small", "components": [{"type": "RectTransform", "sizeDelta": [760, 520]}]},
            {"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [1800, 860]}]},
            {"name": "Value", "components": [{"type": "Text"}]}]})");
        scale = GetWorld().FindComponent<InterfaceScale>();
        StepFrames(1);
    }
    float ScaleOf(const std::string& panel) {
        return GetWorld().Find("UI/" + panel)->GetTransform().LocalScale().x;
    }

    InterfaceScale* scale = nullptr;
};

TEST_F(InterfaceScaleTest, EachStepIsStoredAndAppliedAtOnceWithinItsBounds) {
    EXPECT_EQ(ScaleOf("Small"), 1.0f);
    scale->ScaleUp();
    scale->ScaleUp();
    StepFrames(1);
    EXPECT_FLOAT_EQ(GetWorld().System<engine::Preferences>().Store().GetFloat(InterfaceScale::PREF_KEY),
                    1.5f);
    EXPECT_FLOAT_EQ(ScaleOf("Small"), 1.5f);
    EXPECT_EQ(GetWorld().Find("UI/Value")->GetComponent<engine::Text>()->text, "150 %");
    // The stored 1.5 is not reduced, only the scale applied to this panel: 0.96 * 1920 / 1800 =
    // 1.024 by width, which is tighter than 0.96 * 1080 / 860, about 1.206, by height.
    EXPECT_FLOAT_EQ(ScaleOf("Wide"), 0.96f * 1920.0f / 1800.0f)
        << "a wide panel grows only as far as it fits";
    // Ten steps are more than the range holds, so the extra ones must stop at the bound.
    for (int i = 0; i < 10; ++i) {
        scale->ScaleUp();
    }
    EXPECT_FLOAT_EQ(InterfaceScale::Stored(), InterfaceScale::MAX_SCALE);
    for (int i = 0; i < 10; ++i) {
        scale->ScaleDown();
    }
    StepFrames(1);
    EXPECT_FLOAT_EQ(InterfaceScale::Stored(), InterfaceScale::MIN_SCALE);
    EXPECT_FLOAT_EQ(ScaleOf("Wide"), 0.75f) << "smaller always fits";
}

TEST_F(InterfaceScaleTest, APanelStopsShortOfTheScreensEdges) {
    const engine::Vec2 canvas{1920.0f, 1080.0f};
    // Height decides here: 0.96 * 1080 / 520 is about 1.994, just under the 2.0 asked for, while
    // the width would allow about 2.43.
    EXPECT_FLOAT_EQ(InterfaceScale::Fitted(2.0f, {760.0f, 520.0f}, canvas), 0.96f * 1080.0f / 520.0f);
    EXPECT_FLOAT_EQ(InterfaceScale::Fitted(1.25f, {760.0f, 520.0f}, canvas), 1.25f);
    EXPECT_FLOAT_EQ(InterfaceScale::Fitted(0.75f, {1800.0f, 860.0f}, canvas), 0.75f);
    // Written straight to the store, past ScaleUp and its bound, so Stored itself has to clamp
    // what it reads.
    GetWorld().System<engine::Preferences>().Store().SetFloat(InterfaceScale::PREF_KEY, 9.0f);
    EXPECT_FLOAT_EQ(InterfaceScale::Stored(), InterfaceScale::MAX_SCALE) << "a stored value out of range";
}

} // namespace
