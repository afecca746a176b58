// A restored dealership whose stands and bike lists disagree (an edited or damaged save) is put in agreement
// before play, each change logged, and no bike is lost on the way.
#include "engine/core/Log.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "tests/game/floor/DealershipSaveWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each test trades its way to a good save, then replays it once per case with one edit in the raw
// JSON. The edits go around the game's own code on purpose, because normal play keeps stands and
// lists in step.
class DealershipReconcileTest : public DealershipSaveWorld {
protected:
    // The saved fields of the first component of that type.
    static engine::Json& FieldsOf(engine::Json& save, const std::string& type) {
        // Returns a reference into the save, so an edit through it changes the document itself.
        // With several components of one type, the first in the save is the one edited.
        for (engine::Json& component : save["components"]) {
            if (component["type"] == type) {
                return component["fields"];
            }
        }
        throw std::runtime_error("no " + type + " in the save");
    }

    // One edit of a good save, the log line it must give and what the restart must show.
    struct Case {
        std::string name;
        std::function<void(engine::Json& save)> edit;
        std::string logged;
        // Runs after the restart. The lambdas look up Registry() and AuthoredStand() when called,
        // so they see the restored objects and not those of the run before.
        std::function<void()> expect;
    };

    // Each case is put right once, and saved so: the next start logs none of `mended` again.
    void ExpectReconciled(const std::vector<Case>& cases, const std::vector<std::string>& mended) {
        // Read once and copied for each case, so edits do not pile up although the restarts in
        // between may rewrite the save on disk.
        const engine::Json good = ReadSave();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            engine::Json edited = good;
            c.edit(edited);
            WriteSaveText(edited.dump());
            // Capturing starts before the restart, because the lines looked for are logged while
            // the save is being restored.
            engine::LogCapture log;
            Restart();
            EXPECT_TRUE(log.Contains(c.logged)) << "never silently";
            c.expect();
            // The second restart loads what the first one left behind. If the mending had not been
            // saved, the same lines would turn up in this capture.
            engine::LogCapture again;
            Restart();
            for (const std::string& line : mended) {
                EXPECT_FALSE(again.Contains(line)) << line;
            }
        }
    }
};

TEST_F(DealershipReconcileTest, StandsAndListsThatDisagreeAreReconciledWithALogLineAndNoBikeIsLost) {
    const std::vector<Case> cases{
        {"the list lacks the stand's bike",
         [](engine::Json& save) { FieldsOf(save, "GameManager")["purchasedCars"] = engine::Json::array(); },
         "which purchasedCars lacks",
         [this] {
             // The list was emptied by the edit, so its one record can only have been made again
             // from the stand's own carReference.
             EXPECT_EQ(Registry().purchasedCars, std::vector<Car>{AuthoredStand().carReference});
             EXPECT_TRUE(AuthoredStand().isHadCarForSale);
         }},
        {"a record no stand shows",
         [](engine::Json& save) {
             engine::Json& list = FieldsOf(save, "GameManager")["purchasedCars"];
             // A copy of a valid record with just the name changed, so it passes the reader's
             // checks and fails solely because no stand shows it. The list then holds two records
             // for one occupied stand.
             engine::Json stray = list[0];
             stray["carName"] = "Stray";
             list.push_back(stray);
         },
         "'Stray' is in purchasedCars but on no stand",
         [this] {
             ASSERT_EQ(Registry().purchasedCars.size(), 1u);
             EXPECT_EQ(Registry().purchasedCars[0].carName, "Sedan");
             ASSERT_EQ(Registry().playerUsedCars.size(), 1u) << "it waits for a stand, never lost";
             EXPECT_EQ(Registry().playerUsedCars[0].carName, "Stray");
         }},
        {"an asking price above the band",
         [](engine::Json& save) { FieldsOf(save, "BaseHandler")["salePrice"] = 50000; },
         "the asking price 50000",
         [this] {
             // The sale is withdrawn, but the bike and its record stay: a bad price must not cost
             // the player the bike.
             EXPECT_FALSE(AuthoredStand().isHadCarForSale) << "the bike waits for a new price";
             EXPECT_TRUE(AuthoredStand().placedCar);
             EXPECT_EQ(Registry().purchasedCars.size(), 1u);
         }},
        {"a negative asking price",
         [](engine::Json& save) { FieldsOf(save, "BaseHandler")["salePrice"] = -5; },
         // Refused by the reader, the field keeps 0: still no price the bike can be sold at.
         "the bike waits for a new price", [this] { EXPECT_FALSE(AuthoredStand().isHadCarForSale); }},
        {"an offer above the asking price",
         [](engine::Json& save) {
             engine::Json& stand = FieldsOf(save, "BaseHandler");
             // Both the flag and the amount are set, as for a real pending offer, so the amount
             // against the asking price is what is wrong.
             stand["isPriceOffered"] = true;
             stand["offeredPrice"] = 20000;
         },
         "the offer of 20000",
         [this] {
             // Just the offer is cleared, and the stand stays for sale at its asking price.
             EXPECT_FALSE(AuthoredStand().isPriceOffered);
             EXPECT_EQ(AuthoredStand().offeredPrice, 0);
             EXPECT_TRUE(AuthoredStand().isHadCarForSale);
         }},
        {"for sale with no bike",
         [](engine::Json& save) {
             engine::Json& stand = FieldsOf(save, "BaseHandler");
             // The stand and the list are emptied together so that they agree on having no bike.
             // What is left over is the sale flag and its price, and this case is about those.
             stand["placedCar"] = nullptr;
             FieldsOf(save, "GameManager")["purchasedCars"] = engine::Json::array();
         },
         "is for sale with no bike on it",
         [this] {
             EXPECT_FALSE(AuthoredStand().isHadCarForSale);
             EXPECT_EQ(AuthoredStand().salePrice, 0);
         }},
    };
    // The order matters: the bike must be on the stand before it can be priced, and leaving the
    // game writes the save that ExpectReconciled reads.
    BuyBikeFor(AuthoredStand());
    AuthoredStand().SetCarPlaced(BIKE_PRICE);
    LeaveTheGame();
    // These are fragments of log lines, matched anywhere in the second start's log, so one pair
    // covers the mending lines of all the cases.
    ExpectReconciled(cases, {"save: stand", "purchasedCars"});
}

// A record that fails its checks is dropped alone: the list keeps the others and the stands their bikes.
TEST_F(DealershipReconcileTest, ABadRecordIsDroppedAloneAndTheStandsKeepTheirBikes) {
    const std::vector<Case> cases{
        {"a bad record among good ones",
         [](engine::Json& save) {
             engine::Json& list = FieldsOf(save, "GameManager")["purchasedCars"];
             // The bad record goes in at the front, which is why the log names item 0. The good
             // record moves to index 1 and must still be matched with its stand after the drop.
             engine::Json bad = list[0];
             bad["carName"] = "Free";
             bad["carPrice"] = -5;
             list.insert(list.begin(), bad);
         },
         "item 0 dropped: carPrice: -5 is outside",
         [this] {
             // Compared with the stand's own record, so a list that kept the wrong entry, or lost
             // both, fails.
             EXPECT_EQ(Registry().purchasedCars, std::vector<Car>{AuthoredStand().carReference})
                 << "only the bad record goes";
             EXPECT_TRUE(AuthoredStand().isHadCarForSale);
         }},
    };
    BuyBikeFor(AuthoredStand());
    AuthoredStand().SetCarPlaced(BIKE_PRICE);
    LeaveTheGame();
    // Logged at each start until the next save writes the list without it.
    ExpectReconciled(cases, {});
}

TEST_F(DealershipReconcileTest, ARideRecordAndItsModelAreReconciledAndNoBikeIsLost) {
    // A ride is saved in two halves, its record in playerCars and its model in currentPlayerCar.
    // Each case removes one half and expects the other to decide the outcome.
    const std::vector<Case> cases{
        {"a ride record without its model",
         [](engine::Json& save) { FieldsOf(save, "GameManager")["currentPlayerCar"] = nullptr; },
         "the ride 'Sedan' in playerCars has no model",
         [this] {
             // With no model the record cannot remain a ride, so it moves to the used list, marked
             // as used, and the ride slot is free.
             EXPECT_TRUE(Registry().playerCars.empty()) << "a ride can be bought again";
             ASSERT_EQ(Registry().playerUsedCars.size(), 1u) << "it waits for a stand, never lost";
             EXPECT_EQ(Registry().playerUsedCars[0].carName, "Sedan");
             EXPECT_TRUE(Registry().playerUsedCars[0].isUsedCar);
         }},
        {"a ride without its record",
         [](engine::Json& save) { FieldsOf(save, "GameManager")["playerCars"] = engine::Json::array(); },
         "the ride 'Sedan' has no record in playerCars",
         [this] {
             // With the model still there the ride is kept and its record is made again from it,
             // so nothing goes to the used list.
             ASSERT_EQ(Registry().playerCars.size(), 1u);
             EXPECT_EQ(Registry().playerCars[0].carName, "Sedan");
             EXPECT_TRUE(Registry().playerUsedCars.empty());
         }},
    };
    BuyRide();
    // Stops here if the purchase failed, since both edits need a ride in the save to take apart.
    ASSERT_EQ(Registry().playerCars.size(), 1u);
    LeaveTheGame();
    ExpectReconciled(cases, {"save: the ride"});
}

} // namespace
