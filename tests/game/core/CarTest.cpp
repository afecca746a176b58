/*
 * Checks how a bike record derives its prices, compares with another and travels through JSON. A
 * table drives the price methods from three input fields, and a sample record then serves the
 * equality and codec tests. The round trip compares records with the same equality, so it can only
 * notice a lost field if the equality test holds. The range tests overwrite one field of valid
 * JSON at a time, and the list test shows what a refused record does to its neighbours.
 */
#include "game/core/Car.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/RefContext.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/PriceRange.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The first three fields are the inputs copied into a Car, and the rest are the results expected
// from its price methods.
struct PriceCase {
    int32_t carPrice;
    int32_t usedDepreciation;
    int32_t increasedWithMaintainace;
    int32_t usedPrice;
    int32_t sellMinimum;
    int32_t sellMaximum;
    int32_t usedSellMinimum;
    int32_t usedSellMaximum;
};

constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();

// The used price is the price plus the upkeep increase, less the depreciation taken on the
// original price: 10000 + 700 - 15 % of 10000 = 9200. A minimum takes off a truncated tenth and a
// maximum adds a truncated fifth, so 12345 gives 12345 - 1234 = 11111 and 12345 + 2469 = 14814.
// Working out 90 % directly would truncate to 11110 instead. The used limits apply the same steps
// to the used price: 9200 gives 8280 and 11040.
const PriceCase PRICE_CASES[] = {
    {12345, 0, 0, 12345, 11111, 14814, 11111, 14814},
    {10000, 15, 700, 10700 - 1500, 9000, 12000, 8280, 11040},
    {0, 15, 0, 0, 0, 0, 0, 0},
    {99, 0, 0, 99, 90, 118, 90, 118},
    {5000, 10, 0, 4500, 4500, 6000, 4050, 5400},
    // Division truncates toward zero, not downwards.
    {-99, 0, 0, -99, -90, -118, -90, -118},
    // 64-bit intermediates keep the minimum exact; the maximum is held at the top of the range.
    {INT_MAX32, 0, 0, INT_MAX32, INT_MAX32 - 214748364, INT_MAX32, INT_MAX32 - 214748364, INT_MAX32},
};

TEST(CarTest, PricesFollowTheTable) {
    for (const PriceCase& c : PRICE_CASES) {
        SCOPED_TRACE(::testing::Message()
                     << c.carPrice << " / " << c.usedDepreciation << " % / +" << c.increasedWithMaintainace);
        Car car;
        car.carPrice = c.carPrice;
        car.usedDepreciation = c.usedDepreciation;
        car.increasedWithMaintainace = c.increasedWithMaintainace;
        EXPECT_EQ(car.UsedCarPrice(), c.usedPrice);
        EXPECT_EQ(car.CarSellMinimumPrice(), c.sellMinimum);
        EXPECT_EQ(car.CarSellMaximumPrice(), c.sellMaximum);
        EXPECT_EQ(car.UsedCarSellMinimumPrice(), c.usedSellMinimum);
        EXPECT_EQ(car.UsedCarSellMaximumPrice(), c.usedSellMaximum);
    }
}

// Fields not set here keep their defaults, which the equality test relies on: each of its changes
// must differ from the value this record holds.
Car SampleCar() {
    Car car;
    car.carName = "Pebble 125";
    car.carIcon = {"bike_sedan_1"};
    car.carPrefab = "BikeModel_Sedan1";
    car.playerCarPrefab = "BikeRide_Sedan1";
    car.carPrice = 3000;
    car.carRating = 2;
    return car;
}

TEST(CarTest, EqualityLooksAtEveryField) {
    const Car original = SampleCar();
    // Each entry alters a single field, so a comparison that skipped that field would call the
    // copy equal and fail at its index. A field added to Car needs its own entry here, as nothing
    // else in this test would notice it.
    const std::function<void(Car&)> changes[] = {
        [](Car& c) { c.carName = "Pebble 126"; },
        [](Car& c) { c.carIcon = {"bike_sedan_2"}; },
        [](Car& c) { c.carPrefab = "BikeModel_Sedan2"; },
        [](Car& c) { c.playerCarPrefab = "BikeRide_Sedan2"; },
        [](Car& c) { c.carPrice = 3001; },
        [](Car& c) { c.carRating = 3; },
        [](Car& c) { c.isUsedCar = true; },
        [](Car& c) { c.isMaintained = true; },
        [](Car& c) { c.usedDepreciation = 10; },
        [](Car& c) { c.carMaintainaceCost = 250; },
        [](Car& c) { c.increasedWithMaintainace = 700; },
        [](Car& c) { c.tyreNumber = 2; },
    };
    EXPECT_EQ(original, SampleCar());
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        Car changed = original;
        changes[i](changed);
        EXPECT_NE(changed, original);
    }
}

class CarRecordTest : public engine::TestWorld {
protected:
    // GoogleTest builds a new fixture for each test, so registration runs again before every body.
    CarRecordTest() { RegisterGameCoreTypes(); }
};

TEST_F(CarRecordTest, WritesAllTwelveFieldsInOrderAndReadsThemBack) {
    Car car = SampleCar();
    car.isUsedCar = true;
    car.usedDepreciation = 15;
    car.tyreNumber = 3;
    const engine::Json written = engine::JsonCodec<Car>::Write(car, engine::WriteContext{});
    std::vector<std::string> keys;
    // carName comes before carIcon in the expected list, so the keys must keep the order they were
    // written in, not an alphabetical one.
    for (const auto& [key, value] : written.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"carName", "carIcon", "carPrefab", "playerCarPrefab", "carPrice",
                                        "carRating", "isUsedCar", "isMaintained", "usedDepreciation",
                                        "carMaintainaceCost", "increasedWithMaintainace", "tyreNumber"}));
    EXPECT_EQ(written["carIcon"], "bike_sedan_1");

    Car read;
    std::string error;
    ASSERT_TRUE(engine::JsonCodec<Car>::Read(read, written, engine::ReadContext(GetWorld(), "test"), error))
        << error;
    EXPECT_EQ(read, car);
}

TEST_F(CarRecordTest, PricesCostsAndCountsOutsideTheirRangesAreRefused) {
    struct Case {
        const char* field;
        engine::Json value;
        bool ok;
    };
    // Both ends of the price range are allowed: 0 and MAX_PRICE pass, while one step beyond either
    // is refused. Refusal is expected even for numbers that fit the integer type, such as
    // 2147483647.
    const Case cases[] = {
        {"carPrice", 0, true},
        {"carPrice", MAX_PRICE, true},
        {"carPrice", -1, false},
        {"carPrice", MAX_PRICE + 1, false},
        {"carPrice", 2147483647, false},
        {"carMaintainaceCost", -700, false},
        {"carMaintainaceCost", 2147483647, false},
        {"increasedWithMaintainace", 700, true},
        {"increasedWithMaintainace", -700, false},
        {"usedDepreciation", 15, true},
        {"usedDepreciation", 101, false},
        {"usedDepreciation", -10, false},
        {"tyreNumber", 3, true},
        {"tyreNumber", 4, false},
        {"tyreNumber", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // Starting from a valid record leaves the overwritten field as the only possible cause of
        // a refusal.
        engine::Json json = engine::JsonCodec<Car>::Write(SampleCar(), engine::WriteContext{});
        json[c.field] = c.value;
        Car read;
        std::string error;
        EXPECT_EQ(engine::JsonCodec<Car>::Read(read, json, engine::ReadContext(GetWorld(), "test"), error),
                  c.ok);
        if (!c.ok) {
            // The message must name the field as well as the range, so that bad data can be
            // traced.
            EXPECT_NE(error.find(c.field), std::string::npos) << error;
            EXPECT_NE(error.find("is outside"), std::string::npos) << error;
        }
    }
}

TEST_F(CarRecordTest, AListDropsABadRecordAloneAndKeepsTheOthers) {
    engine::Json list = engine::Json::array();
    for (int price : {3000, -5, 4000}) {
        engine::Json car = engine::JsonCodec<Car>::Write(SampleCar(), engine::WriteContext{});
        car["carPrice"] = price;
        list.push_back(car);
    }
    std::vector<Car> cars;
    std::string error;
    // A false result here means that something was dropped, not that the list is empty: the good
    // records are still delivered.
    EXPECT_FALSE(
        engine::JsonCodec<std::vector<Car>>::Read(cars, list, engine::ReadContext(GetWorld(), "t"), error));
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].carPrice, 3000);
    EXPECT_EQ(cars[1].carPrice, 4000);
    // The index counts positions in the source list from zero, so -5 is item 1 even though cars[1]
    // now holds the 4000 record.
    EXPECT_NE(error.find("item 1 dropped: carPrice: -5 is outside"), std::string::npos) << error;
}

} // namespace
