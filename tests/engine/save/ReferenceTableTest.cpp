/*
 * Pins down the table that gives objects and assets the integer ids by which a save refers to
 * them. The text cases need no world and settle which strings count as a reference. The world
 * tests mix ids the table hands out with ids bound by the caller, so that lookups both ways and
 * the choice of the next id are checked together.
 */
#include "engine/save/ReferenceTable.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ReferenceTableText, OnlyAtFollowedByAPositiveIdIsAReference) {
    // 2147483647 is the largest int and still an id; one more would overflow, so it must give no
    // id instead of a wrapped one.
    const std::vector<std::pair<std::string, std::optional<int>>> cases{
        {"@1", 1},
        {"@42", 42},
        {"@2147483647", 2147483647},
        {"@0", std::nullopt},
        {"@01", std::nullopt},
        {"@-1", std::nullopt},
        {"@+1", std::nullopt},
        {"@1x", std::nullopt},
        {"@", std::nullopt},
        {"1", std::nullopt},
        {"Floor/Spot", std::nullopt},
        {"@2147483648", std::nullopt},
    };
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(ReferenceTable::ParseText(text), id) << text;
    }
    EXPECT_EQ(ReferenceTable::ParseText(ReferenceTable::Text(17)), 17);
}

using ReferenceTableTest = TestWorld;

TEST_F(ReferenceTableTest, IdsAreKeptAndNeverGivenToANewObject) {
    ReferenceTable table;
    GameObject& a = CreateObject("A");
    GameObject& b = CreateObject("B");
    const int idA = table.IdOf(a);
    EXPECT_EQ(table.IdOf(a), idA);
    EXPECT_EQ(table.IdOf(AssetKind::Picture, "icon"), table.IdOf(AssetKind::Picture, "icon"));
    EXPECT_NE(table.IdOf(AssetKind::Picture, "icon"), table.IdOf(AssetKind::Template, "icon"));
    table.Bind(40, b);
    EXPECT_EQ(table.IdOf(b), 40);
    EXPECT_GT(table.IdOf(CreateObject("C")), 40) << "ids after a bound one stay clear of it";

    GetWorld().Destroy(a);
    StepFrames(1);
    EXPECT_EQ(table.ObjectAt(idA), nullptr);
    // The allocator may hand the dead object's address to the next one; it must still get an id of its own.
    GameObject& d = CreateObject("D");
    EXPECT_NE(table.IdOf(d), idA);
    EXPECT_EQ(table.ObjectAt(table.IdOf(d)), &d);

    const size_t before = table.Count();
    // One entry goes, that of A: B, C and D are alive, and the two "icon" entries name assets.
    EXPECT_EQ(table.DropStale(), 1u);
    EXPECT_EQ(table.Count(), before - 1);
    EXPECT_EQ(table.DropStale(), 0u);
}

TEST_F(ReferenceTableTest, AfterTheLargestIdNewOnesFillTheGapsFromOne) {
    ReferenceTable table;
    GameObject& a = CreateObject("A");
    GameObject& b = CreateObject("B");
    GameObject& c = CreateObject("C");
    table.Bind(1, a);
    table.Bind(std::numeric_limits<int>::max(), b);
    const int idC = table.IdOf(c);
    // Counting on from the largest int would overflow, so the search starts again at 1. A holds 1,
    // hence C gets 2 and the template 3.
    EXPECT_EQ(idC, 2);
    EXPECT_EQ(table.IdOf(AssetKind::Template, "Stand"), 3);
    EXPECT_EQ(table.ObjectAt(std::numeric_limits<int>::max()), &b);
    EXPECT_EQ(table.ObjectAt(idC), &c);
    EXPECT_EQ(table.IdOf(b), std::numeric_limits<int>::max());
}

} // namespace
} // namespace engine
