/*
 * Checks how the settings file is loaded and whether the shipped one is fit to play with. One
 * fixture writes its own files into a temporary folder and loads them, to see that a broken file
 * gives nothing, a bad field is skipped and an entry without a valid price is not offered. Loading
 * and lookup share that work: a refused entry keeps its place in the catalogue, and the lookup
 * then answers null for it. The other fixture reads the shipped settings and checks that they are
 * complete and that their prices suit the starting cash.
 */
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "game/core/GameSettingsData.h"
#include "game/core/PriceRange.h"
#include "tests/support/FileMutator.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Points the asset root at a folder of the test's own files for its lifetime.
class SettingsFileTest : public engine::TestWorld {
protected:
    // The old root has to be remembered before it is replaced, or the destructor could not put it
    // back. The process id in the folder name keeps test processes running side by side out of
    // each other's files.
    SettingsFileTest()
        : shippedRoot_(engine::Assets::Root()),
          root_(fs::temp_directory_path() / ("settings-test-" + std::to_string(getpid()))) {
        fs::create_directories(root_ / "settings");
        engine::Assets::SetRoot(root_);
    }
    ~SettingsFileTest() override {
        // The root is restored before the folder goes, so it does not point at a deleted folder.
        engine::Assets::SetRoot(shippedRoot_);
        fs::remove_all(root_);
    }

    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before a load follows. Opening it also drops the previous text.
    void Write(const std::string& text) { std::ofstream(root_ / "settings" / "GameSettings.json") << text; }
    // Gives a separate object owned by the caller, so these files do not touch the shared
    // Instance.
    std::unique_ptr<GameSettingsData> LoadWritten() {
        return GameSettingsData::Load("settings/GameSettings.json");
    }

private:
    fs::path shippedRoot_;
    fs::path root_;
};

TEST_F(SettingsFileTest, MissingFileGivesNothingAndSaysWhy) {
    engine::LogCapture log;
    EXPECT_EQ(LoadWritten(), nullptr);
    EXPECT_TRUE(log.Contains("GameSettings.json"));
}

TEST_F(SettingsFileTest, BrokenOrMistypedFileGivesNothing) {
    // The first text breaks off in the middle. The other two are valid JSON, but their top level
    // is a list and a string instead of an object.
    for (const char* text : {"{\"SedanCars\": [", "[1, 2, 3]", "\"GameSettings\""}) {
        SCOPED_TRACE(text);
        Write(text);
        engine::LogCapture log;
        EXPECT_EQ(LoadWritten(), nullptr);
        EXPECT_TRUE(log.Contains("GameSettings.json"));
    }
}

TEST_F(SettingsFileTest, BadFieldIsLoggedWithItsNameAndTheRestLoads) {
    // The bad field stands between good ones, so fields on both sides of it must still be loaded.
    Write(R"({"isTesting": true,
              "securityGuards": [{"guardName": "Ada", "guardSalary": 300}],
              "carBases": "not a list",
              "SedanCars": [{"carName": "Pebble", "carIcon": "bike_1", "carPrefab": "BikeModel_1",
                             "carPrice": 3000}]})");
    engine::LogCapture log;
    const auto settings = LoadWritten();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(log.Contains("carBases"));
    EXPECT_TRUE(settings->isTesting);
    // A field of the wrong type is left empty instead of making the whole load fail.
    EXPECT_TRUE(settings->carBases.empty());
    ASSERT_EQ(settings->securityGuards.size(), 1u);
    EXPECT_EQ(settings->securityGuards[0].guardSalary, 300);
    ASSERT_EQ(settings->SedanCars.size(), 1u);
    EXPECT_EQ(settings->SedanCars[0].carIcon.name, "bike_1");
    EXPECT_EQ(settings->SedanCars[0].carPrefab, "BikeModel_1");
    EXPECT_EQ(settings->SedanCars[0].carPrice, 3000);
}

TEST_F(SettingsFileTest, EntriesWithoutAValidPriceAreRefusedInPlaceAndNamed) {
    engine::LogCapture log;
    // A double ends near 1.8e308, so this number cannot be held at all and the whole file is
    // refused, unlike the prices below.
    Write(R"({"SedanCars": [{"carName": "Overflow", "carPrice": 1e400}]})");
    EXPECT_EQ(LoadWritten(), nullptr) << "a number beyond double range is a broken file, not a crash";
    // Four cases for one list: no price, a negative one, one above the limit, and a good one that
    // comes last, so that it shows whether the refused entries keep their places.
    Write(R"({"SedanCars": [{"carName": "Free", "carPrefab": "A"},
                             {"carName": "Negative", "carPrice": -3000},
                             {"carName": "Absurd", "carPrice": 2147483647},
                             {"carName": "Good", "carPrice": 3000}],
              "Shop": [{"packName": "Gift", "PriceInGold": 0, "CashToBuy": 5000}],
              "carBases": [{"baseName": "Plain", "basePrice": -1}],
              "securityGuards": [{"guardName": "Ada"}]})");
    // Drops what the first load logged, so the messages checked below can only come from this
    // file.
    log.Clear();
    const auto refused = LoadWritten();
    ASSERT_NE(refused, nullptr);
    // Refused entries are not removed. "Good" therefore stays at index 3, and an index means the
    // same entry whatever its neighbours contain.
    ASSERT_EQ(refused->SedanCars.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GameSettingsData::CatalogueEntry(refused->SedanCars, i, "SedanCars"), nullptr) << i;
    }
    const Car* good = GameSettingsData::CatalogueEntry(refused->SedanCars, 3, "SedanCars");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->carName, "Good");
    // Free packs are refused too: this one offers 5000 cash for 0 gold. The car base has a
    // negative price and the guard has no salary at all.
    EXPECT_EQ(refused->ShopAt(0), nullptr);
    EXPECT_EQ(refused->CarBaseAt(0), nullptr);
    EXPECT_EQ(refused->SecurityGuardAt(0), nullptr);
    EXPECT_TRUE(log.Contains("SedanCars[0] 'Free' has no valid price"));
    // The negative price is reported twice, by entry number with the offending value during the
    // load and by name when the entry is looked up.
    EXPECT_TRUE(log.Contains("SedanCars: entry 1 refused: carPrice: -3000 is outside"));
    EXPECT_TRUE(log.Contains("entry 2 refused: carPrice: 2147483647 is outside"));
    EXPECT_TRUE(log.Contains("Shop[0] 'Gift' has no valid price"));
    EXPECT_TRUE(log.Contains("securityGuards[0] 'Ada' has no valid price"));
    EXPECT_TRUE(log.Contains("SedanCars[1] 'Negative' has no valid price"));
}

TEST_F(SettingsFileTest, DamagedCopiesOfTheShippedFileLoadOrAreRefusedAndOfferOnlyPricedEntries) {
    // Read by its full path because the asset root points at the test's own folder. Binary mode
    // keeps the bytes exactly as shipped.
    std::ifstream in(fs::path(SHOWROOM_ASSETS_DIR) / "settings" / "GameSettings.json", std::ios::binary);
    // The extra parentheses around the first iterator stop the compiler from reading this as a
    // function declaration.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(shipped.empty());
    // The fixed seed makes the same damage on every run, so the case number in the trace is enough
    // to find a failing input again.
    engine::FileMutator mutator(7);
    int loaded = 0;
    constexpr int CASES = 600;
    for (int i = 0; i < CASES; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Write(mutator.Mutate(shipped));
        engine::LogCapture quiet;
        const auto settings = LoadWritten();
        // Refusing a damaged file is a good outcome, so there is nothing more to check for it.
        if (!settings) {
            continue;
        }
        ++loaded;
        for (const auto* catalogue :
             {&settings->SedanCars, &settings->LuxuarySedanCars, &settings->SuperCars, &settings->UsedCars}) {
            for (int k = 0; k < static_cast<int>(catalogue->size()); ++k) {
                // Entries the lookup refuses are passed over; the price rules apply to what it
                // does hand out.
                if (const Car* car = GameSettingsData::CatalogueEntry(*catalogue, k, "cars")) {
                    ASSERT_GT(car->carPrice, 0);
                    ASSERT_LE(car->carPrice, MAX_PRICE);
                    // Both ends of the selling range are derived from the price, and the lower one
                    // must not pass the upper.
                    ASSERT_LE(car->CarSellMinimumPrice(), car->CarSellMaximumPrice());
                }
            }
        }
        for (int k = 0; k < static_cast<int>(settings->Shop.size()); ++k) {
            if (const Shop* pack = settings->ShopAt(k)) {
                ASSERT_GT(pack->PriceInGold, 0);
                ASSERT_LE(pack->CashToBuy, MAX_PRICE);
            }
        }
    }
    // Guards against an empty success: if nearly all copies were refused, the checks in the loop
    // would hardly run. More than 100 of the 600 must load.
    EXPECT_GT(loaded, CASES / 6) << "damage to values leaves a file that still reads in part";
}

// Leaves the asset root alone, so these tests see the files that ship.
class ShippedSettingsTest : public engine::TestWorld {};

TEST_F(ShippedSettingsTest, LoadsWithoutAnyComplaint) {
    // The capture has to start before the load, and the file is loaded anew because the shared
    // Instance may have been loaded before it.
    engine::LogCapture log;
    const auto settings = GameSettingsData::Load("settings/GameSettings.json");
    ASSERT_NE(settings, nullptr);
    // The first line is only fetched when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_FALSE(settings->isTesting);
}

TEST_F(ShippedSettingsTest, CataloguesAreCompleteAndNamed) {
    const GameSettingsData& settings = GameSettingsData::Instance();
    EXPECT_EQ(settings.Shop.size(), 6u);
    EXPECT_EQ(settings.carBases.size(), 3u);
    ASSERT_EQ(settings.securityGuards.size(), 3u);
    std::set<int32_t> salaries;
    for (const SecurityGuard& g : settings.securityGuards) {
        EXPECT_FALSE(g.guardName.empty());
        EXPECT_FALSE(g.guardIcon.IsNone());
        salaries.insert(g.guardSalary);
    }
    // A set drops repeats, so three values mean that no two guards cost the same.
    EXPECT_EQ(salaries.size(), 3u);
    for (const CarBase& b : settings.carBases) {
        EXPECT_FALSE(b.baseIcon.IsNone()) << b.baseName;
        EXPECT_FALSE(b.baseGhostPrefab.empty()) << b.baseName;
        EXPECT_FALSE(b.baseOrignalPrefab.empty()) << b.baseName;
        EXPECT_GT(b.basePrice, 0) << b.baseName;
    }
    for (const Shop& pack : settings.Shop) {
        EXPECT_GT(pack.PriceInGold, 0) << pack.packName;
        EXPECT_GT(pack.CashToBuy, 0) << pack.packName;
    }
    std::set<std::string> names;
    for (const auto* category :
         {&settings.SedanCars, &settings.LuxuarySedanCars, &settings.SuperCars, &settings.UsedCars}) {
        EXPECT_GE(category->size(), 5u);
        for (const Car& car : *category) {
            SCOPED_TRACE(car.carName);
            // One set serves all four categories, so a name may not repeat across them either;
            // insert reports false for a name already there.
            EXPECT_TRUE(names.insert(car.carName).second);
            EXPECT_FALSE(car.carIcon.IsNone());
            EXPECT_FALSE(car.carPrefab.empty());
            EXPECT_FALSE(car.playerCarPrefab.empty());
            // A catalogue bike starts new and untouched.
            EXPECT_EQ(car, (Car{car.carName, car.carIcon, car.carPrefab, car.playerCarPrefab, car.carPrice,
                                car.carRating}));
        }
    }
}

TEST_F(ShippedSettingsTest, StartingCashBuysSeveralCheapBikesButNotTheBest) {
    const GameSettingsData& settings = GameSettingsData::Instance();
    std::vector<int32_t> prices;
    for (const auto* category :
         {&settings.SedanCars, &settings.LuxuarySedanCars, &settings.SuperCars, &settings.UsedCars}) {
        for (const Car& car : *category) {
            prices.push_back(car.carPrice);
        }
    }
    // Sorting over all categories puts the cheapest bike first and the dearest last, whichever
    // list they come from.
    std::sort(prices.begin(), prices.end());
    EXPECT_GE(prices.front(), 2500);
    EXPECT_LE(prices.front(), 3500);
    EXPECT_GE(prices.back(), 100000);
    EXPECT_LE(prices.back(), 130000);
    // The dearest bike must be out of reach at the start, so the player has to earn it.
    EXPECT_GT(Decimal(prices.back()), GameSettingsData::STARTING_CASH);
    // Adds up the three cheapest, because the starting cash must cover them together and not just
    // one at a time.
    EXPECT_LE(Decimal(prices[0] + prices[1] + prices[2]), GameSettingsData::STARTING_CASH);
}

} // namespace
