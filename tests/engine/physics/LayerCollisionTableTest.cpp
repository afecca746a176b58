#include "engine/physics/LayerCollisionTable.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LayerCollisionTable, EveryPairCollidesByDefault) {
    LayerCollisionTable table;
    for (int a = 0; a < LayerCollisionTable::LAYER_COUNT; ++a) {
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
    EXPECT_EQ(table.Row(3), ~(1u << 31));
    table.SetCollides(31, 3, true);
    EXPECT_EQ(table, LayerCollisionTable{});
}

TEST(LayerCollisionTable, LayersOutsideTheRangeAreRefusedAndLogged) {
    LogCapture log;
    LayerCollisionTable table;
    table.SetCollides(-1, 2, false);
    table.SetCollides(2, 32, false);
    EXPECT_EQ(table, LayerCollisionTable{});
    EXPECT_TRUE(log.Contains("outside 0..31"));
    EXPECT_FALSE(table.Collides(32, 0));
    EXPECT_EQ(table.Row(-5), 0u);
}

} // namespace
} // namespace engine
