/*
 * Feeds small JSON interfaces to an ObjectBuilder and checks the widgets that come out. The
 * fixture registers the UI types once per test, then Build parses the text, adds its objects to
 * the world and leaves the builder's error count in errors. Tests look the widgets up in the world
 * afterwards, because Build hands nothing back. What they check is click behaviour, repaired
 * values and rounding.
 */
#include "engine/core/Log.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Interfaces come from scene files; these build one through the registry as the scene loader does.
class UiSceneDataTest : public UiTestWorld {
public:
    // Registered before a test body can call Build, so type names such as "Slider" in the JSON are
    // known by then.
    UiSceneDataTest() { RegisterUiTypes(); }

    void Build(const char* json) {
        World::Batch batch(GetWorld());
        ObjectBuilder builder(GetWorld(), "ui.json");
        builder.Add(Json::parse(json), nullptr);
        // Finish comes before the count is read, so errors found while finishing are included too.
        builder.Finish();
        errors = builder.ErrorCount();
    }

    int errors = 0;
};

// The button names UI/Notice before the data reaches that object, so this also covers a reference
// to something written later.
TEST_F(UiSceneDataTest, AButtonFromDataShowsItsNoticeWhenClicked) {
    Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Buy", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
            {"type": "Image", "color": [0.2, 0.6, 0.2, 1]},
            {"type": "Button", "onClick": [{"target": "UI/Notice", "call": "SetActive", "arg": true}]}]},
        {"name": "Notice", "active": false}]})");
    EXPECT_EQ(errors, 0);
    StepFrames(1);
    // The button spans (100, 100) to (300, 180), so this point is 50 across and 20 up or down from
    // its corner, well inside.
    Click({150, 120});
    EXPECT_TRUE(GetWorld().FindByPath("UI/Notice")->ActiveSelf());
}

TEST_F(UiSceneDataTest, BadWidgetValuesAreLoggedAndMadeSound) {
    // Capturing must begin before Build, since the messages are logged while the data is loaded.
    LogCapture log;
    Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Music", "components": [{"type": "Slider", "minValue": 10, "maxValue": 0, "value": 42,
                                          "wholeNumbers": true}]},
        {"name": "Price", "components": [{"type": "InputField", "text": "12ab", "contentType": "IntegerNumber",
                                          "characterLimit": -3}]}]})");
    const Slider* slider = GetWorld().FindComponent<Slider>();
    EXPECT_EQ(slider->MinValue(), 0.0f);
    EXPECT_EQ(slider->MaxValue(), 10.0f);
    // The ends 10 and 0 become the range 0 to 10, and 42 is then clamped to its top.
    EXPECT_EQ(slider->Value(), 10.0f);
    EXPECT_TRUE(log.Contains("swapped"));
    const InputField* price = GetWorld().FindComponent<InputField>();
    EXPECT_EQ(price->GetText(), "12");
    // A negative limit becomes 0, and "12" survives beside it, so 0 does not cut the text to
    // nothing.
    EXPECT_EQ(price->CharacterLimit(), 0);
    EXPECT_TRUE(log.Contains("does not fit the field"));
}

TEST_F(UiSceneDataTest, WholeNumberSliderRoundsWhatItIsGiven) {
    Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Level", "components": [{"type": "Slider", "minValue": 0, "maxValue": 5, "wholeNumbers": true}]}]})");
    Slider* slider = GetWorld().FindComponent<Slider>();
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->Value(), 3.0f);
}

} // namespace
} // namespace engine
