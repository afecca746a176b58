/*
 * Feeds single script lines to a driver over a small world with one button and one input field,
 * then checks what the controls and their listeners saw. Press is tried with each way of naming a
 * target and with each reason for refusal, type depends on the field pressed before it, and key is
 * watched by a component. The last test goes through the launcher instead, to show that real
 * scripts know these lines too.
 */
#include "app/showroom/ScriptCommands.h"

#include "app/showroom/Launcher.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/script/ScriptDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/ScriptTestWorld.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Holds a button's object in a field, as the dealership interface holds its buttons.
class ButtonHolder : public Component {
public:
    Ref<GameObject> buyBtn;
    // Left unset by the fixture, for the case that presses an empty field.
    Ref<GameObject> sellBtn;
};

// Counts the frames in which the Home key went down, the way the registry watches it.
class HomeWatcher : public Component {
public:
    int downs = 0;

protected:
    // GetKeyDown holds just for the frame in which the key goes down, so a key held over several
    // frames still counts once.
    void OnFrame() override { downs += GetWorld().System<Input>().GetKeyDown(KeyCode::Home) ? 1 : 0; }
};

class ScriptCommandsTest : public ScriptTestWorld {
public:
    ScriptCommandsTest() {
        RegisterUiTypes();
        Reflection::Instance()
            .Register<ButtonHolder>("ButtonHolder")
            .Field("buyBtn", &ButtonHolder::buyBtn)
            .Field("sellBtn", &ButtonHolder::sellBtn);
        // Adds the lines under test to the driver; without it press, type and key would be missing
        // from this world.
        AddScriptCommands(driver, GetWorld());
        GameObject& ui = CreateObject("UI");
        ui.AddComponent<Canvas>();
        buy = CreateObject("Buy", &ui).AddComponent<Button>();
        buy->AddListener([this] { ++buys; });
        price = CreateObject("Price", &ui).AddComponent<InputField>();
        price->SetContentType(ContentType::IntegerNumber);
        // Set without notifying, so the field starts with a text while the listeners have heard
        // nothing.
        price->SetTextWithoutNotify("0");
        price->AddEndEditListener([this](const std::string& text) { ended.push_back(text); });
        CreateObject("Manager").AddComponent<ButtonHolder>()->buyBtn = &buy->GetGameObject();
        // Runs one frame over the finished interface before a test sends its first line.
        StepFrames(1);
    }

    Button* buy = nullptr;
    InputField* price = nullptr;
    int buys = 0;
    std::vector<std::string> ended;
};

TEST_F(ScriptCommandsTest, PressFindsTheButtonByPathTargetOrField) {
    // The same button by scene path, by path and component type, by type alone, and through the
    // field that refers to it. Type alone is clear here because the world holds a single Button.
    for (const char* line :
         {"press UI/Buy", "press UI/Buy:Button", "press Button", "press ButtonHolder.buyBtn"}) {
        EXPECT_TRUE(Line(line)) << line << ": " << error;
    }
    // One click for each of the four lines: a form that was accepted but clicked nothing, or
    // clicked twice, would show here.
    EXPECT_EQ(buys, 4);
}

struct RefusedPress {
    const char* line;
    const char* reason;
};

// Found by GoogleTest through the argument's namespace, so it has to stay beside the struct; a
// failing case is then shown by its script line instead of raw bytes.
void PrintTo(const RefusedPress& c, std::ostream* os) {
    *os << c.line;
}

class ScriptPressRefusedTest : public ScriptCommandsTest,
                               public ::testing::WithParamInterface<RefusedPress> {};

TEST_P(ScriptPressRefusedTest, StopsTheScriptWithAReason) {
    // Switches the button off just for the case that expects "not active". In the others it stays
    // active, so the refusal must come from the line itself. Making a std::string of one side
    // compares the text and not the pointers.
    buy->GetGameObject().SetActive(GetParam().reason != std::string("not active"));
    EXPECT_FALSE(Line(GetParam().line));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(buys, 0);
}

// The form of the target decides the message: "UI/Nothing" has a slash and is reported as a
// missing object, while plain "Nothing" is reported as an unknown component type. A dotted target
// can fail on the part before the dot, on the field's name or on a field that is empty.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptPressRefusedTest,
                         ::testing::Values(RefusedPress{"press UI/Buy", "not active"},
                                           RefusedPress{"press Manager", "no button, toggle or input field"},
                                           RefusedPress{"press ButtonHolder.sellBtn", "is empty"},
                                           RefusedPress{"press ButtonHolder.cashBtn", "has no field cashBtn"},
                                           RefusedPress{"press Shop.buyBtn", "no scene path"},
                                           RefusedPress{"press UI/Nothing", "no object at 'UI/Nothing'"},
                                           RefusedPress{"press Nothing", "unknown component type"},
                                           RefusedPress{"press", "usage: press TARGET"}));

TEST_F(ScriptCommandsTest, PressRefusesAButtonOfAHiddenGroupAndTakesItWhenShownAgain) {
    // The group goes on the button's parent, so press has to look at what is above the button and
    // not just at the button itself.
    auto* group = buy->GetGameObject().GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>();
    group->SetVisible(false);
    EXPECT_FALSE(Line("press UI/Buy"));
    EXPECT_NE(error.find("is hidden"), std::string::npos) << error;
    group->SetVisible(true);
    EXPECT_TRUE(Line("press UI/Buy")) << error;
    EXPECT_EQ(buys, 1);
}

TEST_F(ScriptCommandsTest, TypeReplacesTheTextOfThePressedFieldAndConfirmsIt) {
    ASSERT_TRUE(Line("press UI/Price")) << error;
    ASSERT_TRUE(Line("type 9000")) << error;
    EXPECT_EQ(price->GetText(), "9000");
    EXPECT_FALSE(price->IsEditing());
    // One entry: the listener hears the finished text once, not once for each character, and the
    // starting "0" is gone.
    EXPECT_EQ(ended, (std::vector<std::string>{"9000"}));
    ASSERT_TRUE(Line("type 12000")) << "the field pressed last takes the next typing too: " << error;
    EXPECT_EQ(price->GetText(), "12000");
}

TEST_F(ScriptCommandsTest, TypeTakesQuotedTextWithSpaces) {
    // The fixture's field takes whole numbers, which would not let these letters through.
    price->SetContentType(ContentType::Standard);
    ASSERT_TRUE(Line("press UI/Price")) << error;
    // The two spaces in a row show that the quoted text is kept as it stands, not split into words
    // and joined again.
    ASSERT_TRUE(Line(R"(type "Bike  Palace")")) << error;
    EXPECT_EQ(price->GetText(), "Bike  Palace");
}

TEST_F(ScriptCommandsTest, TypeNeedsAPressedField) {
    EXPECT_FALSE(Line("type 5"));
    EXPECT_NE(error.find("no input field has been pressed"), std::string::npos);
    ASSERT_TRUE(Line("press UI/Buy"));
    EXPECT_FALSE(Line("type 5")) << "the button took the selection";
}

TEST_F(ScriptCommandsTest, KeyGoesDownForOneFrameAndComesUp) {
    auto* watcher = CreateObject("Watcher").AddComponent<HomeWatcher>();
    StepFrames(1);
    // Written in lower case here and as "Home" in the launcher test below; both name the same key.
    ASSERT_TRUE(Line("key home")) << error;
    // No frame is stepped in between, so the line itself must have run the frame the watcher
    // counted.
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_FALSE(GetWorld().System<Input>().GetKey(KeyCode::Home));
    EXPECT_FALSE(Line("key Hyper"));
    EXPECT_NE(error.find("no key named 'Hyper'"), std::string::npos);
}

TEST(ScriptCommandsInLauncherTest, TheGamesScriptsKnowTheInterfaceLines) {
    const engine::TempFolder folder("script-commands-launcher");
    const std::filesystem::path& dir = folder.Path();
    const std::string script = (dir / "script.txt").string();
    std::ofstream(script) << "key Home\npress Nowhere/Button\n";
    std::vector<std::string> args{"showroom", "--headless", "--scene",
                                  "Sandbox",  "--data-dir", (dir / "data").string(),
                                  "--script", script};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunLauncher(static_cast<int>(argv.size()), argv.data(), out, err), 2);
    EXPECT_NE(err.str().find("line 2: no object at 'Nowhere/Button'"), std::string::npos) << err.str();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine
