/*
 * Types good and bad input into the price and name fields and checks what the field keeps, which
 * warning shows and what ends up stored. The two helpers finish by pressing the field, so the
 * "type" lines that follow need not name it. Prices and overlong names are trimmed as they are
 * typed, whereas a blank name is refused only on saving.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The dealership's price and name fields say why they did not take what the player typed.
class InputRefusalTest : public GameplaySceneWorld {
protected:
    // The stand needs a bike before it can have a price, so one is bought first.
    bool StockStandOne() {
        return Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                     "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice"});
    }
    bool OpenNameField() {
        return Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                     "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/Name"});
    }
};

TEST_F(InputRefusalTest, ThePriceFieldTakesDigitsOnlyAndSaysWhatItLeftOut) {
    ASSERT_TRUE(StockStandOne());
    struct Case {
        const char* typed;
        const char* kept;
        const char* warning;
    };
    // Dropping a character can change the amount greatly, hence the warning: "3000.5" becomes
    // 30005, about ten times as much, and "1e3" becomes 13, not 1000. Too many digits lose the
    // tail: ten typed, the first nine kept.
    const Case cases[] = {
        {"3000.5", "30005", "Price takes digits only, left out: '.'"},
        {"1e3", "13", "Price takes digits only, left out: 'e'"},
        {"-3300", "3300", "Price takes digits only, left out: '-'"},
        {"1234567890", "123456789", "Price takes at most this many digits: 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Nothing clears the field between cases, so typing must replace its text; otherwise the
        // second case would hold 3000513.
        ASSERT_TRUE(Play({std::string("type ") + c.typed}));
        EXPECT_EQ(ui->input_CarSalePrice->GetText(), c.kept);
        EXPECT_TRUE(Shown("UI/PricingPanel/PriceWarning"));
        EXPECT_EQ(ui->priceWarning->text, c.warning);
    }
    // Digits alone pass without a word and the price is taken.
    ASSERT_TRUE(Play({"type 3300", "press UI/PricingPanel/Confirm"}));
    EXPECT_EQ(Stand("Stand1")->salePrice, 3300);
}

TEST_F(InputRefusalTest, ANameOfOnlySpacesIsRefusedWithAMessageAndTheStoredNameStays) {
    // Stored directly, so the refusal has a known name to leave untouched.
    GameSettingsData::Instance().SetShowroomName("Moto Palace");
    ASSERT_TRUE(OpenNameField());
    EXPECT_FALSE(Shown("UI/Computer/Pages/Showroom/NameWarning"));
    // The inner quotes are part of the script line and carry the four spaces to the field.
    ASSERT_TRUE(Play({R"(type "    ")", "press UI/Computer/Pages/Showroom/SaveName"}));
    EXPECT_EQ(GameSettingsData::Instance().ShowroomName(), "Moto Palace");
    EXPECT_TRUE(Shown("UI/Computer/Pages/Showroom/NameWarning"));
    EXPECT_EQ(ui->nameWarning->text, "Type a name: spaces alone are no name");

    ASSERT_TRUE(Play({"press UI/Computer/Pages/Showroom/Name", R"(type "Bike Barn")",
                      "press UI/Computer/Pages/Showroom/SaveName"}));
    EXPECT_EQ(GameSettingsData::Instance().ShowroomName(), "Bike Barn");
    EXPECT_FALSE(Shown("UI/Computer/Pages/Showroom/NameWarning")) << "a good name clears the message";
}

TEST_F(InputRefusalTest, ATooLongNameIsCutBeforeACharacterNeverInsideOneAndThePlayerIsTold) {
    ASSERT_TRUE(OpenNameField());
    // 23 letters and a family emoji of five code points: the emoji does not fit the limit of 24.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    ASSERT_TRUE(Play({"type \"ABCDEFGHIJKLMNOPQRSTUVW" + family + "\""}));
    // The 23 letters and five code points make 28, over the limit of 24. One code point would
    // still fit, but that would keep a single person out of the family, so the emoji goes as a
    // whole.
    EXPECT_EQ(ui->input_ShowroomName->GetText(), "ABCDEFGHIJKLMNOPQRSTUVW");
    // SaveName has not been pressed: the cut is announced during typing.
    EXPECT_TRUE(Shown("UI/Computer/Pages/Showroom/NameWarning"));
    EXPECT_EQ(ui->nameWarning->text, "Name takes at most this many characters: 24");
}

} // namespace
