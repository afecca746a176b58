/*
 * Checks how one label picks its text from the language name in the preference store. The tests
 * store a name, build a label from JSON and read its Text component. That order matters, because a
 * label reads the name when it is shown and does not follow later changes in the store.
 */
#include "game/frontend/LanguageHelper.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/frontend/GameFrontendTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Must equal the text written in Label(), since finding it unchanged is how a test knows that no
// language was applied.
constexpr const char* AUTHORED = "as authored";

class LanguageHelperTest : public engine::TestWorld {
protected:
    LanguageHelperTest() { RegisterGameFrontendTypes(); }

    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }

    // A label as a scene file would write it: each language's text names the language, so a test sees which
    // one was picked.
    engine::GameObject& Label() {
        return Build(R"({"name": "Label", "components": [
            {"type": "Text", "text": "as authored"},
            {"type": "LanguageHelper", "English": "Play", "Chinese": "开始", "Hindi": "खेलें",
             "Indonesian": "Main", "Japanese": "プレイ", "Russian": "Играть", "Spanish": "Jugar",
             "Turkish": "Oyna", "Veitnamese": "Chơi"}]})");
    }
    static std::string Shown(engine::GameObject& label) { return label.GetComponent<engine::Text>()->text; }
};

TEST_F(LanguageHelperTest, EachStoredNameShowsItsOwnText) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"English", "Play"},    {"Chinese", "开始"},    {"Hindi", "खेलें"},
        {"Indonesian", "Main"}, {"Japanese", "プレイ"}, {"Russian", "Играть"},
        {"Spanish", "Jugar"},   {"Turkish", "Oyna"},    {"Veitnamese", "Chơi"},
    };
    for (const auto& c : cases) {
        Store().SetString("Language", c.stored);
        // No frame is stepped: the text is already in place when Build returns. Labels from
        // earlier rounds share the name, so the new one is read through its reference and not by
        // path.
        EXPECT_EQ(Shown(Label()), c.shown) << c.stored;
    }
}

TEST_F(LanguageHelperTest, UnknownNamesLeaveTheAuthoredText) {
    engine::GameObject& absent = Label();
    EXPECT_EQ(Shown(absent), AUTHORED) << "no language stored";
    // Near misses in spelling, case and a trailing space: the name has to match exactly, with no
    // trimming or case folding.
    for (const char* stored : {"Vietnamese", "english", "", "English "}) {
        Store().SetString("Language", stored);
        EXPECT_EQ(Shown(Label()), AUTHORED) << '"' << stored << '"';
    }
}

TEST_F(LanguageHelperTest, ALabelReadsTheLanguageAgainEachTimeItIsShown) {
    Store().SetString("Language", "Spanish");
    engine::GameObject& label = Label();
    ASSERT_EQ(Shown(label), "Jugar");
    Store().SetString("Language", "Turkish");
    EXPECT_EQ(Shown(label), "Jugar") << "nothing changes while it stays shown";
    // Hiding and showing the label is enough to make it read the store again, with no frame in
    // between.
    label.SetActive(false);
    label.SetActive(true);
    EXPECT_EQ(Shown(label), "Oyna");
}

} // namespace
