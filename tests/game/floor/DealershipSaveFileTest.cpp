/*
 * Checks the save as a document: which components and fields it holds, how references point into
 * its table, and what happens when the text is damaged or objects have gone. Trade() fills the
 * dealership so that each saved entry has a value, and leaving the game or restarting then writes
 * and reloads the save. The helpers follow reference ids through the table, so a test can ask what
 * an entry names and which template it was made from.
 */
#include "engine/save/ReferenceTable.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "services/bike/BikeController.h"
#include "tests/game/floor/DealershipSaveWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Compared as a whole and in order, so adding, renaming or moving a saved field of a car record
// fails the test until this list is changed with it.
const Names CAR_FIELDS{"carName",
                       "carIcon",
                       "carPrefab",
                       "playerCarPrefab",
                       "carPrice",
                       "carRating",
                       "isUsedCar",
                       "isMaintained",
                       "usedDepreciation",
                       "carMaintainaceCost",
                       "increasedWithMaintainace",
                       "tyreNumber"};

// Every type the save holds, with exactly its entries in their order.
const std::map<std::string, Names> SAVED_FIELDS{
    {"GameManager",
     {"objectPool", "currentPlayerCar", "handlers", "playerCars", "playerUsedCars", "purchasedCars",
      "Bike_Controller"}},
    {"BaseHandler",
     {"isHadCarForSale", "canAutoSale", "isPriceOffered", "isAssigned", "salePrice", "offeredPrice",
      "placedCar", "carReference", "lastCar", "lastSalePrice"}},
    {"CarModel", {"carReference", "carSize"}},
    {"ObjectPool", {"objectPool"}},
};

// The expected lists are not alphabetical, so comparing them with this result relies on items()
// giving the keys in the order they were written.
Names Keys(const engine::Json& object) {
    Names names;
    for (const auto& [key, value] : object.items()) {
        names.push_back(key);
    }
    return names;
}

class DealershipSaveFileTest : public DealershipSaveWorld {
protected:
    // The reference-table entry that a field value "@<id>" (or an entry's own id number) names, or null.
    static const engine::Json* EntryOf(const engine::Json& save, const engine::Json& reference) {
        // Stays empty for null, for any other kind of value and for text that ParseText cannot
        // read. The loop then matches no entry and the result is null.
        std::optional<int> id;
        if (reference.is_string()) {
            id = engine::ReferenceTable::ParseText(reference.get<std::string>());
        } else if (reference.is_number_integer()) {
            id = reference.get<int>();
        }
        for (const engine::Json& entry : save["references"]) {
            if (id && entry["id"] == *id) {
                return &entry;
            }
        }
        return nullptr;
    }
    // The name of the template an instance entry was made from.
    static std::string TemplateOf(const engine::Json& save, const engine::Json* instance) {
        // Takes two steps through the table: the instance's "template" value names a second entry,
        // and that entry holds the name. If the instance, its "template" or the second entry is
        // absent, the marker text comes back, which equals no real template name.
        const engine::Json* made =
            instance ? EntryOf(save, instance->value("template", engine::Json())) : nullptr;
        return made ? made->value("name", "") : "<no template>";
    }
    // A dealership with something in every saved entry: a placed stand, a bike on the authored stand, a used
    // bike, a ride with its controller, and a ghost and nothing else waiting in the pool.
    void Trade() {
        // Placed first, so the new stand is handler 1 behind the authored stand at 0, the index
        // the field test reads.
        PlaceStand();
        // The first ride goes up for sale and becomes the used record. That empties the ride slot,
        // so the second purchase can fill playerCars and take the pooled ride object out again.
        BuyRide();
        PutRideUpForSale();
        BuyRide();
        // Set by hand so that Bike_Controller is saved as a real reference and not as null.
        Registry().SetRCC_Controller(Registry().GetPlayerCar()->GetComponent<BikeController>());
        BuyBikeFor(AuthoredStand());
    }
    // Nothing of any save: the scene as its file has it.
    void ExpectAuthored() {
        ASSERT_EQ(Registry().handlers.size(), 1u);
        EXPECT_EQ(Registry().handlers[0].Get(), &AuthoredStand());
        EXPECT_FALSE(AuthoredStand().placedCar);
        EXPECT_TRUE(Registry().playerCars.empty());
        EXPECT_TRUE(Registry().playerUsedCars.empty());
        EXPECT_TRUE(Registry().purchasedCars.empty());
        EXPECT_EQ(Registry().GetPlayerCar(), nullptr);
        EXPECT_TRUE(GameManager::objectPool->objectPool.empty());
        // Objects are counted by name as well, because a leftover from the damaged save could
        // exist in the scene without being in any list.
        for (const char* made : {"NewStand", "StandBike", "RideBike", "Ghost"}) {
            EXPECT_EQ(CountNamed(made), 0) << made;
        }
    }
};

TEST_F(DealershipSaveFileTest, EverySavedEntryIsWrittenUnderItsNameInOrder) {
    Trade();
    LeaveTheGame();
    const engine::Json save = ReadSave();

    std::map<std::string, int> seen;
    for (const engine::Json& component : save["components"]) {
        const std::string type = component["type"];
        SCOPED_TRACE(type);
        ++seen[type];
        // Stops before SAVED_FIELDS.at(type) is reached, which would throw for a type that is not
        // listed.
        ASSERT_TRUE(SAVED_FIELDS.contains(type)) << "not a type the dealership saves";
        const engine::Json& fields = component["fields"];
        EXPECT_EQ(Keys(fields), SAVED_FIELDS.at(type));
        const auto expectCar = [](const engine::Json& car) { EXPECT_EQ(Keys(car), CAR_FIELDS) << car; };
        if (type == "GameManager") {
            for (const char* list : {"playerCars", "playerUsedCars", "purchasedCars"}) {
                ASSERT_EQ(fields[list].size(), 1u) << list;
                expectCar(fields[list][0]);
            }
        } else {
            // Stands have both of these, bike models have just carReference and the pool has
            // neither, hence the contains check.
            for (const char* car : {"carReference", "lastCar"}) {
                if (fields.contains(car)) {
                    expectCar(fields[car]);
                }
            }
        }
    }
    // The registry and its pool; both stands; the bike on the stand and the ride.
    EXPECT_EQ(seen, (std::map<std::string, int>{
                        {"GameManager", 1}, {"BaseHandler", 2}, {"CarModel", 2}, {"ObjectPool", 1}}));

    // References name table entries; plain values keep their kinds.
    const engine::Json* registry = nullptr;
    // Keeps a pointer into the save, which stays valid because the document is not changed after
    // this.
    for (const engine::Json& component : save["components"]) {
        registry = component["type"] == "GameManager" ? &component["fields"] : registry;
    }
    ASSERT_NE(registry, nullptr);
    for (const char* reference : {"objectPool", "currentPlayerCar", "Bike_Controller"}) {
        EXPECT_NE(EntryOf(save, (*registry)[reference]), nullptr) << reference;
    }
    ASSERT_EQ((*registry)["handlers"].size(), 2u);
    const engine::Json* placed = EntryOf(save, (*registry)["handlers"][1]);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ((*placed)["kind"], "instance");
    EXPECT_EQ(TemplateOf(save, placed), "NewStand");
    EXPECT_EQ(TemplateOf(save, EntryOf(save, (*registry)["currentPlayerCar"])), "RideBike");
    // Follows the record's icon to the table, which shows that pictures are saved as named
    // references just as objects are.
    const engine::Json* icon = EntryOf(save, (*registry)["playerCars"][0]["carIcon"]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ((*icon)["kind"], "picture");
    EXPECT_EQ((*icon)["name"], "sedan_icon");
    EXPECT_EQ((*registry)["playerCars"][0]["carPrice"], BIKE_PRICE);
    EXPECT_EQ((*registry)["playerUsedCars"][0]["isUsedCar"], true);
}

TEST_F(DealershipSaveFileTest, ATruncatedOrGarbledSaveIsKeptAsideAndTheDealershipStartsAsAuthored) {
    Trade();
    const std::string good = ReadSaveText();
    // Makes sure there is enough text for the cut and for the 64 garbled bytes in the middle to
    // damage real content.
    ASSERT_GT(good.size(), 1000u);
    std::string garbled = good;
    // The fixed seed gives the same junk bytes in each run, so a failure can be repeated.
    std::mt19937 junk(7);
    for (size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i) {
        garbled[i] = static_cast<char>(junk() & 0xff);
    }
    const std::vector<std::pair<std::string, std::string>> cases{
        {"truncated", good.substr(0, good.size() / 2)}, {"garbled", garbled}};
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Clears what the case before set aside, so the single file expected below belongs to this
        // case.
        for (const auto& aside : AsideFiles()) {
            std::filesystem::remove(aside);
        }
        // Replaces the save that the previous case's restart may have left, so each case starts
        // from its own damaged text.
        WriteSaveText(text);
        Restart();
        ExpectAuthored();
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The damaged text must survive byte for byte, not as a repaired or shortened copy.
        EXPECT_EQ(storefiles::SaveIn(aside[0], SCENE), text) << "kept as it was";
        EXPECT_FALSE(HasSave());
        // The cash spent on what the save held goes aside with it: a fresh game, not free bikes or lost cash.
        EXPECT_EQ(settings.Cash(), GameSettingsData::STARTING_CASH);
    }

    // The game goes on: the next trade writes a good save again.
    BuyRide();
    // This restart reads the save written after the damaged one was set aside, so the ride in it
    // shows that saving works again.
    Restart();
    EXPECT_EQ(Registry().playerCars, std::vector<Car>{Bike()});
    EXPECT_NE(Registry().GetPlayerCar(), nullptr);
}

TEST_F(DealershipSaveFileTest, ASaveLeavesOutObjectsDestroyedSinceTheLastSave) {
    BaseHandler& placed = PlaceStand();
    BuyBikeFor(placed);
    engine::GameObject& stand = placed.GetGameObject();
    engine::GameObject& bike = *placed.placedCar;
    // Counted while both objects still exist, so it includes the table entries of the stand and of
    // its bike.
    const size_t known = Saves().Table().Count();
    GetWorld().Destroy(stand);
    GetWorld().Destroy(bike);
    // The step lets the destruction finish before the save is written.
    StepFrames(1);

    LeaveTheGame();
    // Two fewer is the least that must go; the save may drop further entries without failing the
    // test.
    EXPECT_LE(Saves().Table().Count(), known - 2) << "both entries dropped";
    const engine::Json save = ReadSave();
    for (const engine::Json& entry : save["references"]) {
        EXPECT_NE(entry.value("name", ""), "NewStand") << entry;
        EXPECT_NE(entry.value("name", ""), "StandBike") << entry;
    }
    Restart();
    EXPECT_EQ(CountNamed("NewStand"), 0);
    EXPECT_EQ(CountNamed("StandBike"), 0);
    // The authored stand must still be the first handler, with the destroyed one leaving nothing
    // in front of it.
    EXPECT_EQ(Registry().handlers.front().Get(), &AuthoredStand());
    BuyBikeFor(AuthoredStand());
    EXPECT_TRUE(AuthoredStand().placedCar) << "the restored dealership trades on";
}

} // namespace
