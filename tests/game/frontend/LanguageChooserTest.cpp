/*
 * Checks the language choice on the settings panel: a tap stores the language's name, recolours
 * the buttons and changes the labels at once, while a name the labels do not know leaves the
 * stored one alone. The last test goes through every language on the labels of three panels.
 */
#include "game/frontend/LanguageChooser.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LanguageHelper.h"
#include "tests/game/frontend/PanelTestWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

class LanguageChooserTest : public PanelTestWorld {
protected:
    LanguageChooserTest() : PanelTestWorld("SettingsPanel") {}
    LanguageChooser& Chooser() { return *Panel().GetComponent<LanguageChooser>(); }
};

TEST_F(LanguageChooserTest, ATapStoresTheNameAndEveryLabelOnScreenChangesAtOnce) {
    Open();
    ASSERT_EQ(TextAt("Title"), "Settings");
    ASSERT_TRUE(Tap("Russian"));
    EXPECT_EQ(Store().GetString("Language"), "Russian");
    EXPECT_EQ(TextAt("Title"), "Настройки");
    EXPECT_EQ(TextAt("Low/Label"), "Низкое");
    EXPECT_EQ(Find("Russian").GetComponent<engine::Image>()->color, Chooser().chosenColor);
    EXPECT_EQ(Find("English").GetComponent<engine::Image>()->color, Chooser().normalColor);

    // Button, stored name and label field all use this exact spelling; the test below shows
    // "Vietnamese" being refused.
    ASSERT_TRUE(Tap("Veitnamese"));
    EXPECT_EQ(Store().GetString("Language"), "Veitnamese");
    EXPECT_EQ(TextAt("Title"), "Cài đặt");
    // The earlier choice has to lose its colour, or two buttons would look chosen.
    EXPECT_EQ(Find("Russian").GetComponent<engine::Image>()->color, Chooser().normalColor);
}

TEST_F(LanguageChooserTest, ANameTheLabelsDoNotKnowIsRefused) {
    // A known language is stored first, so a refused name shows as "Spanish" staying in place.
    Store().SetString("Language", "Spanish");
    Open();
    for (const char* name : {"Vietnamese", "spanish", ""}) {
        Chooser().SetLanguage(name);
        EXPECT_EQ(Store().GetString("Language"), "Spanish") << '"' << name << '"';
    }
    EXPECT_EQ(TextAt("Title"), "Ajustes");
}

// Every caption of the three panels is written in each of the nine languages: choosing one shows it on every
// label, and no two languages share a panel's title.
TEST_F(LanguageChooserTest, EveryPanelLabelHasATextInEachLanguage) {
    // The fixture opens only its own panel; these two are added so that their labels are found by
    // the loop below.
    for (const char* panel : {"SpinWheelPanel", "DailyRewardPanel"}) {
        Build(R"({"name": ")" + std::string(panel) + R"(", "template": ")" + panel + R"(", "active": true})");
    }
    Open();
    std::set<std::string> titles;
    for (const char* language : LanguageHelper::LANGUAGES) {
        Chooser().SetLanguage(language);
        int labels = 0;
        for (LanguageHelper* helper : GetWorld().FindComponents<LanguageHelper>(true)) {
            // Each label is told to apply the language itself, so the text check does not depend
            // on the chooser having reached it.
            helper->ApplyLanguage();
            const std::string* text = helper->TextFor(language);
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->empty()) << helper->GetGameObject().Path() << " in " << language;
            EXPECT_EQ(helper->languageText->text, *text);
            ++labels;
        }
        // Without this the test would pass if no labels were found at all.
        EXPECT_GT(labels, 0);
        titles.insert(TextAt("Title"));
    }
    // A set drops duplicates, so a title shared by two languages would leave it smaller than the
    // list.
    EXPECT_EQ(titles.size(), LanguageHelper::LANGUAGES.size());
}

} // namespace
