/*
 * Checks that the settings object reads and writes its properties through the preference store of
 * the test's world, and pins the key, the default and the stored form they use. Most tests set a
 * value through the settings and look at the raw store, or plant a raw value and read it through
 * the settings. Cash has rules of its own: it is kept as text, raises an event at zero or below
 * and can be masked by a testing flag. The remaining tests cover the showroom name, the random
 * percentage and lookups in the catalogues. The settings object is shared by the whole run, so
 * only the store separates one test's values from another's.
 */
#include "game/core/GameSettingsData.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/core/DelegatesManager.h"
#include "game/core/Strings.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

class GameSettingsDataTest : public engine::TestWorld {
protected:
    // Instance() is the one asset of the run; tests that flip its testing flag put it back.
    void TearDown() override {
        // Runs even when a failed assertion ends a test early, so the flag cannot leak into the
        // next test through the shared object.
        settings.isTesting = false;
        engine::TestWorld::TearDown();
    }

    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }

    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(GameSettingsDataTest, EmptyStoreReadsEveryDefault) {
    EXPECT_EQ(settings.Cash(), Decimal(60000));
    // The text is checked as well as the value, because equal decimals can have different texts:
    // 10.50 equals 10.5.
    EXPECT_EQ(settings.Cash().ToString(), "60000");
    EXPECT_EQ(settings.Gold(), 0);
    EXPECT_EQ(settings.PlayerType(), 0);
    EXPECT_EQ(settings.QualityLevel(), 1);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings.SFXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings.TouchSensitivity(), 1.5f);
    EXPECT_EQ(settings.GuardHirePrice(), 0);
    EXPECT_EQ(settings.GuardPendingSalary(), 0);
    EXPECT_EQ(settings.SecurityGuardNumber(), 0);
    EXPECT_FALSE(settings.IsGuardHired());
    EXPECT_FALSE(settings.IsBillsPayable());
    EXPECT_FALSE(settings.CanAutoSale());
    EXPECT_EQ(settings.BaseAdsIndex(), 0);
    EXPECT_EQ(settings.CarSaleAdsIndex(), 0);
    EXPECT_EQ(settings.ShowroomName(), "For Sale");
    // Reading writes nothing.
    EXPECT_TRUE(Store().Entries().empty());
}

// Ties a store key to the getter and setter that must use it, so one loop can check many
// properties through member pointers.
struct IntProperty {
    const char* key;
    int32_t (GameSettingsData::*get)() const;
    void (GameSettingsData::*set)(int32_t);
};

TEST_F(GameSettingsDataTest, IntegerPropertiesWriteTheirOwnKeyAtOnce) {
    // The keys are spelled as they stand in the store, which is not always the accessor's name:
    // GuardHirePrice lives under "GuardHiredPrice". Changing a key would cut existing stored
    // values off from their property.
    const IntProperty properties[] = {
        {"Gold", &GameSettingsData::Gold, &GameSettingsData::SetGold},
        {"PlayerType", &GameSettingsData::PlayerType, &GameSettingsData::SetPlayerType},
        {"QualityLevel", &GameSettingsData::QualityLevel, &GameSettingsData::SetQualityLevel},
        {"GuardHiredPrice", &GameSettingsData::GuardHirePrice, &GameSettingsData::SetGuardHirePrice},
        {"GuardPendingSalary", &GameSettingsData::GuardPendingSalary,
         &GameSettingsData::SetGuardPendingSalary},
        {"SecurityGuardNumber", &GameSettingsData::SecurityGuardNumber,
         &GameSettingsData::SetSecurityGuardNumber},
        {"BaseAdsIndex", &GameSettingsData::BaseAdsIndex, &GameSettingsData::SetBaseAdsIndex},
        {"CarSaleAdsIndex", &GameSettingsData::CarSaleAdsIndex, &GameSettingsData::SetCarSaleAdsIndex},
    };
    int32_t value = 40;
    for (const IntProperty& p : properties) {
        SCOPED_TRACE(p.key);
        // Every property gets a value of its own, from 41 for Gold to 48 for CarSaleAdsIndex, so a
        // getter that reads a neighbour's key cannot pass by luck.
        ++value;
        std::invoke(p.set, settings, value);
        // The fallback of -1 is outside the values written, so a missing key shows up as a
        // mismatch.
        EXPECT_EQ(Store().GetInt(p.key, -1), value);
        EXPECT_EQ(std::invoke(p.get, settings), value);
    }
    // Eight properties must leave exactly eight entries. Fewer would mean two setters share a key,
    // more that a setter writes something extra.
    EXPECT_EQ(Store().Entries().size(), std::size(properties));
}

TEST_F(GameSettingsDataTest, FloatPropertiesWriteTheirOwnKey) {
    // These numbers differ from the defaults of 1, 1 and 1.5 and are exact in binary, so neither a
    // default nor rounding can hide a mistake.
    settings.SetMusicVolume(0.25f);
    settings.SetSFXVolume(0.5f);
    settings.SetTouchSensitivity(2.75f);
    EXPECT_FLOAT_EQ(Store().GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(Store().GetFloat("SFXVolume"), 0.5f);
    EXPECT_FLOAT_EQ(Store().GetFloat("TouchSensitivity"), 2.75f);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(settings.SFXVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings.TouchSensitivity(), 2.75f);
}

struct BoolProperty {
    const char* key;
    bool (GameSettingsData::*get)() const;
    void (GameSettingsData::*set)(bool);
};

// Kept outside the tests because two of them walk the same table. As with the integers, key and
// accessor can differ: CanAutoSale is stored as "CanCarAutoSale".
const BoolProperty BOOL_PROPERTIES[] = {
    {"IsGuardHired", &GameSettingsData::IsGuardHired, &GameSettingsData::SetIsGuardHired},
    {"IsBillsPayable", &GameSettingsData::IsBillsPayable, &GameSettingsData::SetIsBillsPayable},
    {"CanCarAutoSale", &GameSettingsData::CanAutoSale, &GameSettingsData::SetCanAutoSale},
};

TEST_F(GameSettingsDataTest, BooleansAreStoredAsOneAndZero) {
    for (const BoolProperty& p : BOOL_PROPERTIES) {
        SCOPED_TRACE(p.key);
        std::invoke(p.set, settings, true);
        // Read with a fallback of -1, so a stored 0 can be told apart from a key that was never
        // written.
        EXPECT_EQ(Store().GetInt(p.key, -1), 1);
        EXPECT_TRUE(std::invoke(p.get, settings));
        std::invoke(p.set, settings, false);
        EXPECT_EQ(Store().GetInt(p.key, -1), 0);
        EXPECT_FALSE(std::invoke(p.get, settings));
    }
}

TEST_F(GameSettingsDataTest, BooleansReadTrueOnlyForExactlyOne) {
    for (const BoolProperty& p : BOOL_PROPERTIES) {
        // None of these is zero, so a getter that merely tested for non-zero would answer true for
        // all three.
        for (const int32_t stored : {2, -1, 100}) {
            SCOPED_TRACE(std::string(p.key) + " = " + std::to_string(stored));
            Store().SetInt(p.key, stored);
            EXPECT_FALSE(std::invoke(p.get, settings));
        }
    }
}

TEST_F(GameSettingsDataTest, CashIsStoredAsItsText) {
    settings.SetCash(Decimal(12345));
    EXPECT_EQ(Store().GetString("Cash"), "12345");
    settings.SetCash(*Decimal::Parse("10.50"));
    // The trailing zero is kept in the store, although the value read back compares equal to 10.5.
    EXPECT_EQ(Store().GetString("Cash"), "10.50");
    EXPECT_EQ(settings.Cash(), *Decimal::Parse("10.5"));
}

TEST_F(GameSettingsDataTest, CashAtOrBelowZeroRaisesOnceWithTheWrittenValueThenClamps) {
    // Zero itself counts as running out, and -0.01 makes sure that a fraction below zero is not
    // rounded away before the comparison.
    for (const char* written : {"0", "-5", "-0.01", "-79228162514264337593543950335"}) {
        SCOPED_TRACE(written);
        std::vector<std::string> seenInStore;
        // Notes what the store holds at the moment of the event. For -5 the listener sees "-5" and
        // the store holds "0" once SetCash returns, which fixes the order: write, raise, then
        // clamp.
        const auto id = DelegatesManager::onCashZero.Subscribe(
            [&] { seenInStore.push_back(Store().GetString("Cash", "absent")); });
        settings.SetCash(*Decimal::Parse(written));
        // Has to happen inside the loop, because the listener refers to a vector that ends with
        // this pass.
        DelegatesManager::onCashZero.Unsubscribe(id);
        // A list of exactly one element checks two things together, that the event came once and
        // which text was stored at that time.
        EXPECT_EQ(seenInStore, std::vector<std::string>{written});
        EXPECT_EQ(Store().GetString("Cash"), "0");
        EXPECT_EQ(settings.Cash(), Decimal(0));
    }
}

TEST_F(GameSettingsDataTest, PositiveCashRaisesNothing) {
    int raised = 0;
    const auto id = DelegatesManager::onCashZero.Subscribe([&] { ++raised; });
    // The smallest step above zero in cents; a check on the whole part alone would take it for
    // zero.
    settings.SetCash(*Decimal::Parse("0.01"));
    DelegatesManager::onCashZero.Unsubscribe(id);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Store().GetString("Cash"), "0.01");
}

TEST_F(GameSettingsDataTest, UnparsableCashReadsZeroAndIsLeftAlone) {
    // Planted directly in the store, since SetCash takes a Decimal and could not produce such
    // text.
    Store().SetString("Cash", "lots");
    engine::LogCapture log;
    EXPECT_EQ(settings.Cash(), Decimal(0));
    EXPECT_TRUE(log.Contains("lots"));
    // The fallback to zero exists only in the answer. Writing it back would destroy the text that
    // was there.
    EXPECT_EQ(Store().GetString("Cash"), "lots");
}

TEST_F(GameSettingsDataTest, TestingCashHidesTheStoredValueUntilTheFlagIsCleared) {
    settings.SetCash(Decimal(700));
    // The flag changes what Cash answers, not what is stored, which is why 700 comes back once it
    // is cleared.
    settings.isTesting = true;
    EXPECT_EQ(settings.Cash().ToString(), "9999999999");
    settings.isTesting = false;
    EXPECT_EQ(settings.Cash(), Decimal(700));
}

TEST_F(GameSettingsDataTest, TestingCashIsAlsoTheDefaultOfAnEmptyStore) {
    settings.isTesting = true;
    EXPECT_EQ(settings.Cash(), GameSettingsData::TESTING_CASH);
    // Reading the testing amount must not save it, or it would remain as real cash after the flag
    // is cleared.
    EXPECT_FALSE(Store().HasKey("Cash"));
}

TEST_F(GameSettingsDataTest, ShowroomNameWithoutAStoredNameFollowsThePurchase) {
    // Only a count above zero is a purchase. So 0 and -3 give the sale sign, while 1 and 4 give
    // the hint to pick a name.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "For Sale"},
        {-3, "For Sale"},
        {1, "Edit Showroom Name From Computer"},
        {4, "Edit Showroom Name From Computer"},
    };
    for (const auto& [purchased, expected] : cases) {
        SCOPED_TRACE(purchased);
        Store().SetInt("ShowroomPurchased", purchased);
        EXPECT_EQ(settings.ShowroomName(), expected);
    }
}

TEST_F(GameSettingsDataTest, StoredShowroomNameWinsEitherWay) {
    settings.SetShowroomName("Velvet Wheels");
    EXPECT_EQ(Store().GetString("ShowroomName"), "Velvet Wheels");
    EXPECT_EQ(settings.ShowroomName(), "Velvet Wheels");
    // The purchase count only matters while no name is stored, so changing it here must make no
    // difference.
    Store().SetInt("ShowroomPurchased", 1);
    EXPECT_EQ(settings.ShowroomName(), "Velvet Wheels");
}

TEST_F(GameSettingsDataTest, RandomPercentageIsAUniformMultipleOfFiveFromFiveToSixty) {
    constexpr int DRAWS = 12000;
    std::map<int32_t, int> counts;
    for (int i = 0; i < DRAWS; ++i) {
        // A value seen for the first time starts at zero in the map, so only values that were
        // really drawn have an entry.
        ++counts[settings.RandomPercentage()];
    }
    // From 5 to 60 in steps of 5 there are twelve values. Twelve entries that pass the checks
    // below therefore mean that each value came up.
    ASSERT_EQ(counts.size(), 12u);
    for (const auto& [value, count] : counts) {
        SCOPED_TRACE(value);
        EXPECT_EQ(value % 5, 0);
        EXPECT_GE(value, 5);
        EXPECT_LE(value, 60);
        // 1000 expected, standard deviation about 30: five of them either way.
        EXPECT_NEAR(count, DRAWS / 12, 150);
    }
}

TEST_F(GameSettingsDataTest, RandomPercentageRepeatsWithTheSeed) {
    auto draw = [&] {
        // Seeding inside the helper puts both runs at the same starting state. It also shows that
        // the percentage is drawn from the world's generator and from no other source.
        GetWorld().GetRandom().Seed(99);
        std::vector<int32_t> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(settings.RandomPercentage());
        }
        return values;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(GameSettingsDataTest, CatalogueIndexOutsideTheCatalogueIsLoggedAndGivesNothing) {
    // Stops the test if the catalogue is empty, since taking element 0 of an empty vector is
    // undefined.
    ASSERT_FALSE(settings.securityGuards.empty());
    // Compares addresses: the lookup gives a pointer into the catalogue itself, not to a copy, so
    // it is valid only as long as that vector is not rebuilt.
    EXPECT_EQ(settings.SecurityGuardAt(0), &settings.securityGuards[0]);
    engine::LogCapture log;
    // The size is the first index past the end, which catches an off-by-one in the bounds check.
    EXPECT_EQ(settings.SecurityGuardAt(static_cast<int>(settings.securityGuards.size())), nullptr);
    EXPECT_EQ(settings.CarBaseAt(-1), nullptr);
    EXPECT_EQ(settings.ShopAt(1000), nullptr);
    // The index is left out of this text because it depends on how many guards the settings list;
    // the other two indices are fixed above.
    EXPECT_TRUE(log.Contains("securityGuards has no entry"));
    EXPECT_TRUE(log.Contains("carBases has no entry -1"));
    EXPECT_TRUE(log.Contains("Shop has no entry 1000"));
}

} // namespace
