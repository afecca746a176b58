/*
 * Checks how a draw list splits items by alpha and orders them. Add files an item as opaque or
 * transparent, or drops it, and Sort then orders the two lists by different rules: far to near for
 * transparent items, shape first and then near to far for opaque ones.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

DrawItem Item(MeshShape shape, float depth, float alpha, float tag = 0.0f) {
    DrawItem item;
    item.shape = shape;
    item.viewDepth = depth;
    // The red channel tells equal items apart.
    item.color = {tag, 0.0f, 0.0f, alpha};
    return item;
}

TEST(DrawListTest, TransparentItemsGoFarToNearKeepingTheOrderOfEqualDepths) {
    DrawList list;
    list.Add(Item(MeshShape::Box, 2.0f, 0.5f, 0.1f));
    list.Add(Item(MeshShape::Sphere, 9.0f, 0.5f, 0.2f));
    list.Add(Item(MeshShape::Box, 4.0f, 0.9f, 0.3f));
    list.Add(Item(MeshShape::Plane, 4.0f, 0.2f, 0.4f));
    list.Add(Item(MeshShape::Box, -1.0f, 0.5f, 0.5f));
    list.Sort();
    std::vector<float> order;
    for (const DrawItem& item : list.Transparent()) {
        order.push_back(item.color.r);
    }
    // Depths 9, 4, 4, 2, -1 give these tags. The two items at depth 4 differ in shape yet stay in
    // the order they were added, so shape must not break the tie.
    EXPECT_EQ(order, (std::vector<float>{0.2f, 0.3f, 0.4f, 0.1f, 0.5f}));
    EXPECT_TRUE(list.Opaque().empty());
}

TEST(DrawListTest, OpaqueItemsGroupByShapeThenNearToFar) {
    DrawList list;
    list.Add(Item(MeshShape::Sphere, 3.0f, 1.0f));
    list.Add(Item(MeshShape::Box, 8.0f, 1.0f));
    list.Add(Item(MeshShape::Sphere, 1.0f, 1.0f));
    list.Add(Item(MeshShape::Box, 2.0f, 1.0f));
    list.Sort();
    ASSERT_EQ(list.Opaque().size(), 4u);
    EXPECT_EQ(list.Opaque()[0].shape, MeshShape::Box);
    EXPECT_FLOAT_EQ(list.Opaque()[0].viewDepth, 2.0f);
    EXPECT_FLOAT_EQ(list.Opaque()[1].viewDepth, 8.0f);
    // The sphere at depth 1 is the nearest item but still follows the box at depth 8, because
    // shape outranks depth.
    EXPECT_EQ(list.Opaque()[2].shape, MeshShape::Sphere);
    EXPECT_FLOAT_EQ(list.Opaque()[2].viewDepth, 1.0f);
}

TEST(DrawListTest, InvisibleItemsAreLeftOutAndClearEmptiesBoth) {
    DrawList list;
    list.Add(Item(MeshShape::Box, 1.0f, 0.0f));
    list.Add(Item(MeshShape::Box, 1.0f, 1.0f));
    list.Add(Item(MeshShape::Box, 1.0f, 0.01f));
    // No Sort has run, so Add alone makes the split: alpha 0 is dropped, 1 is opaque and 0.01 is
    // transparent.
    EXPECT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Transparent().size(), 1u);
    list.Clear();
    EXPECT_TRUE(list.Opaque().empty());
    EXPECT_TRUE(list.Transparent().empty());
}

} // namespace
} // namespace engine
