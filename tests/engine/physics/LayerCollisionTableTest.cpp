/*
 * Checks the table that says which pairs of layers collide: its default, its symmetry, its
 * conversion to and from a list of ignored pairs, and its handling of layers out of range.
 */
#include "engine/physics/LayerCollisionTable.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

TEST(LayerCollisionTable, EveryPairCollidesByDefault) {
    LayerCollisionTable table;
    for (int a = 0; a < LayerCollisionTable::LAYER_COUNT; ++a) {
        // A row holds one bit for each of the 32 layers, set where the two collide.
        EXPECT_EQ(table.Row(a), 0xFFFFFFFFu) << a;
    }
}

TEST(LayerCollisionTable, SettingAPairChangesBothDirectionsOnly) {
    LayerCollisionTable table;
    table.SetCollides(3, 31, false);
    EXPECT_FALSE(table.Collides(3, 31));
    EXPECT_FALSE(table.Collides(31, 3));
    EXPECT_TRUE(table.Collides(3, 30));
    EXPECT_TRUE(table.Collides(31, 31));
    // Only bit 31 of row 3 is cleared. Setting the pair back with its layers swapped must restore
    // the default table.
    EXPECT_EQ(table.Row(3), ~(1u << 31));
    table.SetCollides(31, 3, true);
    EXPECT_EQ(table, LayerCollisionTable{});
}

TEST(LayerCollisionTable, IgnoredPairsRoundTripThroughTheSettingsForm) {
    const std::vector<LayerCollisionTable::LayerPair> ignored{{0, 31}, {4, 4}, {9, 2}};
    const LayerCollisionTable table = LayerCollisionTable::FromIgnoredPairs(ignored);
    EXPECT_FALSE(table.Collides(2, 9));
    EXPECT_FALSE(table.Collides(4, 4));
    EXPECT_TRUE(table.Collides(4, 5));
    // Pairs come back with the lower layer first and in rising order, so {9, 2} returns as {2, 9}
    // between the other two.
    EXPECT_EQ(table.IgnoredPairs(), (std::vector<LayerCollisionTable::LayerPair>{{0, 31}, {2, 9}, {4, 4}}));
    EXPECT_EQ(LayerCollisionTable::FromIgnoredPairs(table.IgnoredPairs()), table);
    EXPECT_TRUE(LayerCollisionTable{}.IgnoredPairs().empty());
}

TEST(LayerCollisionTable, LayersOutsideTheRangeAreRefusedAndLogged) {
    LogCapture log;
    LayerCollisionTable table;
    table.SetCollides(-1, 2, false);
    table.SetCollides(2, 32, false);
    EXPECT_EQ(table, LayerCollisionTable{});
    EXPECT_TRUE(log.Contains("outside 0..31"));
    // Reading out of range gives no collision and an empty row, while writing out of range leaves
    // the table as it was.
    EXPECT_FALSE(table.Collides(32, 0));
    EXPECT_EQ(table.Row(-5), 0u);

    log.Clear();
    // The bad pair comes first, to show that it is skipped without ending the reading of the list.
    const std::vector<LayerCollisionTable::LayerPair> broken{{3, 40}, {1, 2}};
    EXPECT_FALSE(LayerCollisionTable::FromIgnoredPairs(broken).Collides(1, 2))
        << "the sound pairs still count";
    EXPECT_TRUE(log.Contains("(3, 40)"));
}

} // namespace
} // namespace engine
