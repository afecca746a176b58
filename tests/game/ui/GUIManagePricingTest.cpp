/*
 * Tests how a bike on a stand gets its sale price. OpenPricingPanel fills the labels with the
 * bike's value and the allowed band, the player types, and PricingDone either stores the price on
 * the stand and closes the panel or shows a warning and keeps it open. Its flag tells a first
 * price (false) from a change of one (true), which decides what the field starts with. Everything
 * acts on the current stand, and without one the controls do nothing.
 */
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/floor/BaseHandler.h"
#include "game/ui/GUIManage.h"
#include "tests/game/ui/InterfaceTestWorld.h"

#include <gtest/gtest.h>

namespace {

class GUIManagePricingTest : public InterfaceTestWorld {
protected:
    // What the shop leaves behind when it has put car on the stand.
    void Stocked(const Car& car) {
        // The interface and the stand both get the same bike. The repricing test sets them apart
        // on purpose to show which one counts.
        ui->currentCar = car;
        stand->carReference = car;
    }
    void Type(const std::string& text) {
        // Sets the text as if it had been typed. The test of the vanishing warning relies on this
        // alone to make the panel check the price again.
        Find("UI/input_CarSalePrice").GetComponent<engine::InputField>()->SetText(text);
    }
    std::string Typed() {
        return Find("UI/input_CarSalePrice").GetComponent<engine::InputField>()->GetText();
    }
    // Reads only the text, which says nothing about whether the warning is showing; tests ask
    // Shown for that.
    std::string Warning() { return Label("UI/priceWarning"); }

    static Car Used(int32_t price, int32_t depreciation, int32_t maintenance) {
        Car car = Bike("Used", price);
        car.isUsedCar = true;
        car.usedDepreciation = depreciation;
        car.increasedWithMaintainace = maintenance;
        return car;
    }
};

TEST_F(GUIManagePricingTest, PanelShowsTheValueAndTheBandAroundIt) {
    struct Case {
        const char* what;
        Car car;
        const char* reference;
        const char* minimum;
        const char* maximum;
    };
    // The band runs from 10 % below the value to 20 % above it. The used bike is worth 10,000 less
    // 15 % plus 700 = 9,200. For 99 the shares are cut before they are applied: 99 - 9 = 90 and 99
    // + 19 = 118, whereas cutting 89.1 would have given 89.
    const Case cases[] = {
        {"new bike", Bike("New", 10000), "10000", "9000", "12000"},
        {"used bike at its used price", Used(10000, 15, 700), "9200", "8280", "11040"},
        {"divisions truncate", Bike("Cheap", 99), "99", "90", "118"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stocked(c.car);
        // Shown first so that the check below can tell that opening the pricing panel hides it.
        Find("UI/baseCarsPanel").SetActive(true);
        ui->OpenPricingPanel(false);
        EXPECT_EQ(Label("UI/carRetailPrice"), c.reference);
        EXPECT_EQ(Label("UI/carMinRange"), c.minimum);
        EXPECT_EQ(Label("UI/carMaxRange"), c.maximum);
        EXPECT_EQ(Typed(), c.reference) << "it opens on the bike's value, a price already allowed";
        EXPECT_FALSE(Shown("UI/priceWarning")) << "nothing is wrong before anything is typed";
        EXPECT_TRUE(Shown("UI/pricingPanel"));
        EXPECT_FALSE(Shown("UI/baseCarsPanel"));
    }
}

TEST_F(GUIManagePricingTest, TypedPricesWithinTheBandAreAcceptedBoundsIncluded) {
    struct Case {
        const char* typed;
        bool accepted;
        int32_t price;
    };
    // Both bounds are allowed and the values one beyond them are not. Spaces around a number are
    // ignored, a minus sign is not dropped, and 99999999999, too large for the 32-bit price, is
    // refused like any other price out of range.
    const Case cases[] = {
        {"9000", true, 9000},     {"12000", true, 12000}, {"8999", false, 0},        {"12001", false, 0},
        {" 10500 ", true, 10500}, {"-9000", false, 0},    {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Stocked(Bike("New", 10000));
        // The rows share one stand, so the price accepted in the row before is cleared; otherwise
        // a refused row could not show that nothing was stored.
        stand->salePrice = 0;
        // The buttons are set by hand to a known state before each row, so the hidden buy button
        // afterwards is the work of an accepted price.
        Find("UI/carBuyBtn").SetActive(true);
        Find("UI/updateCarPriceBtn").SetActive(true);
        Find("UI/basesBtn").SetActive(false);
        ui->OpenPricingPanel(false);
        Type(c.typed);
        ui->PricingDone();
        EXPECT_EQ(Shown("UI/pricingPanel"), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(stand->salePrice, c.price);
            EXPECT_TRUE(stand->isHadCarForSale);
            // The player is still at the stand, which now has a bike for sale.
            EXPECT_FALSE(Shown("UI/carBuyBtn"));
            EXPECT_TRUE(Shown("UI/updateCarPriceBtn"));
            EXPECT_FALSE(Shown("UI/basesBtn"));
        } else {
            EXPECT_EQ(Warning(), "Price Must be Between Range");
            EXPECT_EQ(stand->salePrice, 0);
            // A refused price leaves the buttons alone, so the buy button is still there.
            EXPECT_TRUE(Shown("UI/carBuyBtn"));
        }
    }
}

TEST_F(GUIManagePricingTest, EmptyInputAsksForAPriceAndLettersCountAsZero) {
    Stocked(Bike("New", 10000));
    ui->OpenPricingPanel(false);
    Type("");
    // Hidden by hand so that the visible warning below can come only from PricingDone.
    Find("UI/priceWarning").SetActive(false);
    ui->PricingDone();
    EXPECT_EQ(Warning(), "Sale Price Cannot be 0");
    EXPECT_TRUE(Shown("UI/priceWarning"));
    EXPECT_TRUE(Shown("UI/pricingPanel"));

    // Letters are read as 0 but are not treated as empty: 0 is checked against the band 9,000 to
    // 12,000 and gets the range message.
    Type("abc");
    ui->PricingDone();
    EXPECT_EQ(Warning(), "Price Must be Between Range");
    EXPECT_TRUE(Shown("UI/pricingPanel"));

    // A bike worth nothing has the band 0..0, which letters then meet.
    Stocked(Bike("Free", 0));
    ui->OpenPricingPanel(false);
    Type("abc");
    ui->PricingDone();
    EXPECT_FALSE(Shown("UI/pricingPanel"));
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(stand->salePrice, 0);
}

TEST_F(GUIManagePricingTest, ChangingAStandsPricePricesWhatStandsThereNotTheLastPurchase) {
    // The shop last sold a cheap bike elsewhere; this stand shows a dearer one.
    ui->currentCar = Bike("Sold elsewhere", 10000);
    stand->carReference = Bike("On this stand", 50000);
    stand->salePrice = 52000;
    stand->isHadCarForSale = true;
    stand->canAutoSale = true;

    // With true the field opens on the price the stand already asks, not on the bike's value of
    // 50,000, and the toggle shows the stand's own auto-sale choice.
    ui->OpenPricingPanel(true);
    EXPECT_EQ(Typed(), "52000");
    EXPECT_TRUE(Find("UI/autoSale").GetComponent<engine::Toggle>()->IsOn());
    EXPECT_EQ(Label("UI/carRetailPrice"), "50000");
    EXPECT_EQ(Label("UI/carMinRange"), "45000");
    EXPECT_EQ(Label("UI/carMaxRange"), "60000");

    // 11,000 fits 9,000 to 12,000, the band of the last purchase, but not 45,000 to 60,000, the
    // band of the bike standing here.
    Type("11000");
    ui->PricingDone();
    EXPECT_EQ(Warning(), "Price Must be Between Range") << "within the other bike's band only";
    Type("58000");
    ui->PricingDone();
    EXPECT_FALSE(Shown("UI/pricingPanel"));
    EXPECT_EQ(stand->salePrice, 58000);
}

TEST_F(GUIManagePricingTest, ANewPriceStartsFromTheStoredAutoSaleChoice) {
    // Stored before the panel opens, as a first price takes its toggle from the settings.
    settings.SetCanAutoSale(true);
    Stocked(Bike("New", 10000));
    ui->OpenPricingPanel(false);
    EXPECT_TRUE(Find("UI/autoSale").GetComponent<engine::Toggle>()->IsOn());

    // The toggle's handler stores the choice and hands it to the stand.
    Find("UI/autoSale").GetComponent<engine::Toggle>()->SetIsOn(false);
    // The handler is called by hand after each change of the toggle, and both directions are tried
    // so that neither result can be a leftover.
    ui->AutoSaleToggle();
    EXPECT_FALSE(settings.CanAutoSale());
    EXPECT_FALSE(stand->canAutoSale);
    Find("UI/autoSale").GetComponent<engine::Toggle>()->SetIsOn(true);
    ui->AutoSaleToggle();
    EXPECT_TRUE(settings.CanAutoSale());
    EXPECT_TRUE(stand->canAutoSale);
}

TEST_F(GUIManagePricingTest, StandControlsAwayFromEveryStandDoNothing) {
    // The panel is opened and given an allowed price while the stand is still current. Losing the
    // stand is then the only reason left for PricingDone to refuse.
    Stocked(Bike("New", 10000));
    ui->OpenPricingPanel(false);
    Type("10000");
    // With an offer waiting, accepting or rejecting would have something to clear, so the flag
    // still being set below shows that neither ran.
    stand->isPriceOffered = true;
    ui->currentBase = nullptr;
    const std::string cash = Cash();

    engine::LogCapture log;
    ui->PricingDone();
    ui->AutoSaleToggle();
    ui->AcceptOfferedPrice();
    ui->RejectOfferedPrice();
    ui->RotateCar(true);
    // Opening for a change of price needs the stand's bike and price, so it too has to cope with
    // having no stand.
    ui->OpenPricingPanel(true);
    EXPECT_TRUE(log.Contains("PricingDone with no current stand does nothing"));
    EXPECT_TRUE(log.Contains("AcceptOfferedPrice with no current stand does nothing"));
    EXPECT_TRUE(log.Contains("RotateCar with no current stand does nothing"));
    EXPECT_TRUE(Shown("UI/pricingPanel"));
    EXPECT_FALSE(stand->isHadCarForSale);
    EXPECT_TRUE(stand->isPriceOffered);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(settings.CarSaleAdsIndex(), 0);
}

} // namespace

TEST_F(GUIManagePricingTest, APriceWarningGoesAsSoonAsTheFieldHoldsAnAllowedPrice) {
    Stocked(Bike("New", 10000));
    ui->OpenPricingPanel(false);
    Type("8000");
    ui->PricingDone();
    ASSERT_TRUE(Shown("UI/priceWarning"));
    // Still below the minimum of 9,000: the warning is tied to the band, not to the fact that
    // something was typed.
    Type("8500");
    EXPECT_TRUE(Shown("UI/priceWarning")) << "still under the band";
    Type("9500");
    EXPECT_FALSE(Shown("UI/priceWarning"));
    EXPECT_TRUE(Shown("UI/pricingPanel")) << "typing alone prices nothing";
}

TEST_F(GUIManagePricingTest, CancelClosesThePanelAndTheStandKeepsThePriceItHad) {
    struct Case {
        const char* what;
        bool repricing;
        int32_t expected;
    };
    // Cancelling still leaves the bike for sale. A first price falls back to the bike's value of
    // 10,000, a change of price to the 11,000 asked before.
    const Case cases[] = {
        {"a bike just put up goes on sale at its value", false, 10000},
        {"a repriced bike keeps its price", true, 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stocked(Bike("New", 10000));
        // The flag and the price together set up the two starting points: a stand already selling
        // at 11,000, or one with a bike but no price yet.
        stand->isHadCarForSale = c.repricing;
        stand->salePrice = c.repricing ? 11000 : 0;
        ui->OpenPricingPanel(c.repricing);
        // 11,500 is within the band and would have been accepted, so its absence from the stand
        // shows that cancelling discards what was typed.
        Type("11500");
        ui->CancelPricing();
        EXPECT_FALSE(Shown("UI/pricingPanel"));
        EXPECT_TRUE(stand->isHadCarForSale);
        EXPECT_EQ(stand->salePrice, c.expected);
    }
}
