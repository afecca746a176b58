/*
 * Adds and removes items in an ActiveSet and compares the ids it lists, in order, with the
 * expected ones. Ids follows the pointers from Items(), so the items have to outlive the set's use
 * of them.
 */
#include "engine/core/ActiveSet.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Item {
    int id = 0;
};

std::vector<int> Ids(const ActiveSet<Item>& set) {
    std::vector<int> ids;
    for (const Item* item : set.Items()) {
        ids.push_back(item->id);
    }
    return ids;
}

TEST(ActiveSetTest, LeavingKeepsTheOthersInTheOrderTheyCame) {
    // Sized up front and not grown later, so the items keep their addresses while the set refers
    // to them.
    std::vector<Item> items(6);
    ActiveSet<Item> set;
    for (int i = 0; i < 6; ++i) {
        items[i].id = i;
        set.Add(items[i]);
    }
    set.Remove(items[1]);
    set.Remove(items[4]);
    EXPECT_EQ(Ids(set), (std::vector<int>{0, 2, 3, 5}));
    // Removed before and after the list closed up again, then back in at the end.
    set.Remove(items[0]);
    set.Add(items[1]);
    set.Remove(items[5]);
    EXPECT_EQ(Ids(set), (std::vector<int>{2, 3, 1}));
    set.Remove(items[3]);
    EXPECT_EQ(Ids(set), (std::vector<int>{2, 1}));
    EXPECT_EQ(set.Size(), 2u);
}

TEST(ActiveSetTest, AddingTwiceOrRemovingWhatIsNotThereChangesNothing) {
    Item a{1};
    Item b{2};
    Item stranger{3};
    ActiveSet<Item> set;
    set.Add(a);
    set.Add(b);
    // The second Add neither lists a twice nor moves it behind b.
    set.Add(a);
    set.Remove(stranger);
    EXPECT_EQ(Ids(set), (std::vector<int>{1, 2}));
    set.Remove(a);
    set.Remove(a);
    EXPECT_EQ(Ids(set), (std::vector<int>{2}));
    set.Remove(b);
    EXPECT_TRUE(set.Items().empty());
}

} // namespace
} // namespace engine
