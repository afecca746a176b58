/*
 * Tests how a group of choice buttons marks the chosen one. The fixture builds three buttons once,
 * and each test adds a separate SelectedButton object that refers to them. The tests follow two
 * effects of a choice apart from each other: the widget system's selection, set when the choice is
 * made, and the button's colour, which stays with the choice even when the selection moves
 * elsewhere.
 */
#include "game/ui/SelectedButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Three choice buttons under a canvas; the highlight is the widget system's selected element.
class SelectedButtonTest : public UtilTestWorld {
protected:
    SelectedButtonTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        // B0 and B1 have different greys so that a restored colour can be traced to its own
        // button. B2 has no Image, for the case of a choice that cannot be coloured.
        Build(R"({"name": "Choices", "components": [{"type": "Canvas"}], "children": [
            {"name": "B0", "components": [{"type": "Image", "color": [0.2, 0.2, 0.2, 1]}, {"type": "Button"}]},
            {"name": "B1", "components": [{"type": "Image", "color": [0.3, 0.3, 0.3, 1]}, {"type": "Button"}]},
            {"name": "B2", "components": [{"type": "Button"}]}]})");
    }

    // The flag text is pasted in front of "buttons", so it must end with a comma, as in
    // "isNormal": true, with its quotes.
    SelectedButton& Highlight(const std::string& flag) {
        return *Build(R"({"name": "Highlight", "components": [{"type": "SelectedButton", )" + flag +
                      R"("buttons": ["Choices/B0:Button", "Choices/B1:Button", "Choices/B2:Button"]}]})")
                    .GetComponent<SelectedButton>();
    }
    // Only for B0 and B1: the Image is used without a null check and B2 has none.
    engine::Color ColorOf(const std::string& button) {
        return GetWorld().FindByPath("Choices/" + button)->GetComponent<engine::Image>()->color;
    }
    std::string Selected() {
        const engine::GameObject* selected = GetWorld().System<engine::Ui>().Selected();
        return selected ? selected->Name() : "none";
    }
};

TEST_F(SelectedButtonTest, TheFirstChoiceComesFromTheFirstFlagSet) {
    // The two settings get different values, neither of them 0, so the resulting index tells which
    // flag was used. In the last case isNormal gives 0 although isQualityLevel is set too.
    GameSettingsData::Instance().SetQualityLevel(2);
    GameSettingsData::Instance().SetPlayerType(1);
    struct Case {
        const char* flags;
        int32_t index;
    };
    for (const Case& c : {Case{R"("isQualityLevel": true, )", 2}, Case{R"("isPlayerType": true, )", 1},
                          Case{R"("isNormal": true, "isQualityLevel": true, )", 0}}) {
        SelectedButton& highlight = Highlight(c.flags);
        StepFrames(1);
        EXPECT_EQ(highlight.index, c.index) << c.flags;
        EXPECT_EQ(Selected(), "B" + std::to_string(c.index)) << c.flags;
        // The old highlight goes, with a frame to follow, before the next one is built, so two of
        // them do not mark the same buttons.
        GetWorld().Destroy(highlight.GetGameObject());
        StepFrames(1);
    }
}

TEST_F(SelectedButtonTest, ANewChoiceIsSelectedOnceAndTheMarkNeverTakesTheSelectionBack) {
    SelectedButton& highlight = Highlight(R"("isNormal": true, )");
    // SetIndex selects at once, before any frame has run, and the frames below keep choice 1
    // although isNormal starts at 0.
    highlight.SetIndex(1);
    EXPECT_EQ(Selected(), "B1");
    // Something else taken (a field typed into) keeps the selection; the choice keeps its mark.
    GetWorld().System<engine::Ui>().SetSelected(GetWorld().FindByPath("Choices/B2"));
    StepFrames(2);
    EXPECT_EQ(Selected(), "B2");
    EXPECT_EQ(ColorOf("B1"), highlight.selectedColor);

    GetWorld().System<engine::Ui>().SetSelected(nullptr);
    // The valid indexes are 0 to 2. The selection was cleared first, so "none" shows that index 3
    // selected nothing.
    highlight.SetIndex(3);
    StepFrames(1);
    EXPECT_EQ(Selected(), "none") << "a choice without a button selects nothing";
}

TEST_F(SelectedButtonTest, TheChosenButtonShowsTheSelectedColourAndTheOthersTheirOwn) {
    SelectedButton& highlight = Highlight(R"("isNormal": true, )");
    StepFrames(1);
    EXPECT_EQ(ColorOf("B0"), highlight.selectedColor);
    EXPECT_EQ(ColorOf("B1"), engine::Color(0.3f, 0.3f, 0.3f, 1.0f));
    highlight.SetIndex(1);
    StepFrames(1);
    EXPECT_EQ(ColorOf("B0"), engine::Color(0.2f, 0.2f, 0.2f, 1.0f)) << "back to its own colour";
    EXPECT_EQ(ColorOf("B1"), highlight.selectedColor);
    // B2 is chosen but has no image to colour; B1 still has to give its mark up.
    highlight.SetIndex(2);
    StepFrames(1);
    EXPECT_EQ(ColorOf("B1"), engine::Color(0.3f, 0.3f, 0.3f, 1.0f)) << "a choice without an image marks none";
}

} // namespace
