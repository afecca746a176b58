/*
 * Drives input fields through simulated typing, keys and focus changes, and checks the text, the
 * on-screen keyboard and the events that listeners hear. Field builds a field and hooks it to two
 * logs, Press begins an edit, and Type and Key inject input and step frames so that it is handled.
 * The logs hold "name:text" entries shared by the fields of a test, so they also show which field
 * spoke and in what order. The table-driven part checks filtering by content type and length.
 */
#include "engine/ui/InputField.h"

#include "tests/engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

class InputFieldTest : public UiTestWorld {
public:
    // The first call makes the canvas and later ones reuse it, so several fields can sit side by
    // side. The starting text is set without notifying, which keeps the logs empty until the test
    // acts. The listeners hold the name pointer itself, so pass a string literal or something that
    // lives as long as the field.
    InputField& Field(const char* name, const std::string& text = "",
                      ContentType type = ContentType::Standard) {
        if (!canvas_) {
            canvas_ = &MakeCanvas();
        }
        auto* field = MakeWidget(name, *canvas_, {0, 0}, {300, 60}).AddComponent<InputField>();
        field->SetContentType(type);
        field->SetTextWithoutNotify(text);
        field->AddValueChangedListener(
            [this, name](const std::string& t) { changes.push_back(std::string(name) + ":" + t); });
        field->AddEndEditListener(
            [this, name](const std::string& t) { ends.push_back(std::string(name) + ":" + t); });
        StepFrames(1);
        return *field;
    }
    void Type(const std::string& text) {
        In().InjectText(text);
        StepFrames(1);
    }
    // Press and release fall in separate frames, so a key takes two frames in all.
    void Key(KeyCode key) {
        In().InjectKeyDown(key);
        StepFrames(1);
        In().InjectKeyUp(key);
        StepFrames(1);
    }

    std::vector<std::string> changes;
    std::vector<std::string> ends;

private:
    // Not owned here; null until the first field is made.
    GameObject* canvas_ = nullptr;
};

TEST_F(InputFieldTest, PressOpensTheKeyboardWithTheTextAndTheKindOfContent) {
    InputField& price = Field("Price", "0", ContentType::IntegerNumber);
    // The keyboard must be up as soon as Press returns, so no frame is stepped before the checks.
    ASSERT_TRUE(price.Press());
    const OnScreenKeyboard& keyboard = In().Keyboard();
    EXPECT_TRUE(keyboard.Active());
    EXPECT_EQ(keyboard.Text(), "0");
    EXPECT_EQ(keyboard.Kind(), KeyboardKind::NumberPad);
    EXPECT_TRUE(price.IsEditing());
    EXPECT_TRUE(price.IsSelected());
}

TEST_F(InputFieldTest, TypingReplacesTheTextAndReturnEndsTheEdit) {
    InputField& price = Field("Price", "0", ContentType::IntegerNumber);
    price.Press();
    // The first typing after the press replaces the old "0", and the next one appends, which gives
    // "9000" and not "09000". Each batch brings one change event; Return adds an end event but no
    // further change.
    Type("90");
    Type("00");
    EXPECT_EQ(price.GetText(), "9000");
    EXPECT_TRUE(ends.empty());
    Key(KeyCode::Return);
    EXPECT_FALSE(price.IsEditing());
    EXPECT_EQ(changes, (std::vector<std::string>{"Price:90", "Price:9000"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Price:9000"}));
}

TEST_F(InputFieldTest, CancelRestoresTheTextFromBeforeTheEdit) {
    InputField& name = Field("Name", "For Sale");
    name.Press();
    Type("Moto");
    // Injected directly, not through Type, so that the text and the Escape land in the same frame.
    // The "rs" must not show up as a change: the log goes from "Moto" straight back to the old
    // text, and the end event carries that old text too.
    In().InjectText("rs");
    In().InjectKeyDown(KeyCode::Escape);
    StepFrames(1);
    EXPECT_EQ(name.GetText(), "For Sale");
    EXPECT_EQ(changes, (std::vector<std::string>{"Name:Moto", "Name:For Sale"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Name:For Sale"}));
}

// One row of the filter table. A limit of 0 means no limit, and a row without a refusal expects
// the listener to stay silent.
struct FilterCase {
    const char* what;
    ContentType type;
    int limit;
    std::string typed;
    std::string kept;
    // What the refusal listeners hear when the text is typed.
    std::optional<InputRefusal> refusal = std::nullopt;
    std::string refused = "";
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.what;
}

// Uses WithParamInterface because the fixture is already a GoogleTest test class; TestWithParam
// would bring in a second Test base.
class InputFieldFilterTest : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFieldFilterTest, TextObeysContentTypeAndLimitHoweverItArrives) {
    const FilterCase& c = GetParam();
    InputField& field = Field("F", "", c.type);
    field.SetCharacterLimit(c.limit);
    field.SetText(c.typed);
    EXPECT_EQ(field.GetText(), c.kept) << c.what << " (set in code)";
    std::vector<std::pair<InputRefusal, std::string>> refusals;
    field.AddRefusedListener(
        [&](InputRefusal why, const std::string& what) { refusals.emplace_back(why, what); });
    EXPECT_TRUE(refusals.empty()) << "text set in code is not the player's to be told about";
    // Empties the field so that the typed pass starts from nothing, as the pass set in code did.
    field.SetTextWithoutNotify("");
    field.Press();
    Type(c.typed);
    EXPECT_EQ(field.GetText(), c.kept) << c.what << " (typed)";
    EXPECT_EQ(In().Keyboard().Text(), c.kept) << "the keyboard shows what the field took";
    // Extra frames with no new input, to show that a refusal is not reported again.
    StepFrames(2);
    if (c.refusal) {
        // Fatal on purpose: the lines below read the first element, which must exist.
        ASSERT_EQ(refusals.size(), 1u) << "told once per keystroke";
        EXPECT_EQ(refusals[0].first, *c.refusal);
        EXPECT_EQ(refusals[0].second, c.refused);
    } else {
        EXPECT_TRUE(refusals.empty());
    }
}

// Refused characters arrive together in typing order: "12a3.5" keeps "1235" and reports "a.".
// IntegerNumber takes a minus in first place, so "-4-2" becomes "-42", while Digits takes none.
// The limit counts characters and not bytes: three two-byte characters under a limit of 2 keep
// four bytes. The emoji row has room for one more after "ab", but the emoji is built from two code
// points, so it is left out whole and not cut in half.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldFilterTest,
    ::testing::Values(
        FilterCase{"digits only", ContentType::IntegerNumber, 0, "12a3.5", "1235", InputRefusal::NotADigit,
                   "a."},
        FilterCase{"leading minus", ContentType::IntegerNumber, 0, "-4-2", "-42", InputRefusal::NotADigit,
                   "-"},
        FilterCase{"a price's point", ContentType::Digits, 0, "3000.5", "30005", InputRefusal::NotADigit,
                   "."},
        FilterCase{"an exponent", ContentType::Digits, 0, "1e3", "13", InputRefusal::NotADigit, "e"},
        FilterCase{"no sign on a price", ContentType::Digits, 0, "-900", "900", InputRefusal::NotADigit, "-"},
        FilterCase{"digits pass", ContentType::Digits, 9, "12000", "12000"},
        FilterCase{"limit", ContentType::Standard, 5, "Showroom", "Showr", InputRefusal::TooLong, "oom"},
        FilterCase{"limit counts characters", ContentType::Standard, 2, "\xC3\xA9\xC3\xA9\xC3\xA9",
                   "\xC3\xA9\xC3\xA9", InputRefusal::TooLong, "\xC3\xA9"},
        FilterCase{"limit keeps a skin-toned emoji whole", ContentType::Standard, 3,
                   "ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF", "ab", InputRefusal::TooLong,
                   "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF"},
        FilterCase{"no limit", ContentType::Standard, 0, "Bike Palace", "Bike Palace"}));

TEST_F(InputFieldTest, PressingAnotherFieldEndsTheFirstEdit) {
    InputField& first = Field("A", "one");
    InputField& second = Field("B", "two");
    first.Press();
    Type("uno");
    // One press both ends the edit of A, with its typed text and one end event, and starts the
    // edit of B. The typing after it must reach B alone.
    second.Press();
    StepFrames(1);
    EXPECT_FALSE(first.IsEditing());
    EXPECT_TRUE(second.IsEditing());
    EXPECT_EQ(first.GetText(), "uno");
    EXPECT_EQ(ends, (std::vector<std::string>{"A:uno"}));
    Type("dos");
    EXPECT_EQ(second.GetText(), "dos");
    EXPECT_EQ(first.GetText(), "uno");
}

TEST_F(InputFieldTest, HidingTheFieldClosesItsKeyboardAndKeepsTheTextWithoutAnEndEvent) {
    InputField& name = Field("Name", "old");
    name.Press();
    Type("new");
    // Takes effect at once, with no frame stepped. Unlike Escape it keeps the typed text, and
    // unlike Return it sends no end event; text typed afterwards goes nowhere.
    name.GetGameObject().SetActive(false);
    EXPECT_FALSE(In().Keyboard().Active());
    EXPECT_EQ(In().Keyboard().Status(), KeyboardStatus::LostFocus);
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(name.IsEditing());
    Type("later");
    EXPECT_EQ(name.GetText(), "new");
}

TEST_F(InputFieldTest, NotInteractableFieldOpensNothing) {
    InputField& name = Field("Name");
    name.interactable = false;
    EXPECT_FALSE(name.Press());
    // Hidden, not LostFocus: the keyboard was never opened.
    EXPECT_EQ(In().Keyboard().Status(), KeyboardStatus::Hidden);
}

} // namespace
} // namespace engine
