/*
 * Checks a component that reads an integer preference and runs one of two action lists. Each list
 * writes its name to the journal, so the entries show which branch ran and in what order. The
 * tests cover stored and missing values, a flag set by another component, and a list left unset.
 */
#include "game/ui/CheckCondition.h"

#include "engine/prefs/Preferences.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "game/util/DisableAfterFirstTime.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Registers the floor and interface types, as the scenes here are built from JSON by type name.
class CheckConditionTest : public UtilTestWorld {
protected:
    CheckConditionTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
    }

    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    // The key is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    CheckCondition& Branch(const std::string& key) {
        return *Build(R"({"name": "Branch", "components": [{"type": "CheckCondition", "prefName": ")" + key +
                      R"(", "onConditionFalse": )" + Says("false") + R"(, "onConditionTrue": )" +
                      Says("true") + "}]}")
                    .GetComponent<CheckCondition>();
    }
};

TEST_F(CheckConditionTest, TheStoredIntegerPicksTheList) {
    CheckCondition& branch = Branch("Seen");
    struct Case {
        int32_t stored;
        const char* list;
    };
    branch.CheckConditionFunction();
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"false"}) << "absent";
    // The line lies between 0 and 1: 0 and -3 take the false list, 1 and 9 the true one. Taking
    // the journal also empties it, so each case sees its own entry alone.
    for (const Case& c : {Case{0, "false"}, Case{-3, "false"}, Case{1, "true"}, Case{9, "true"}}) {
        Store().SetInt("Seen", c.stored);
        branch.CheckConditionFunction();
        EXPECT_EQ(journal->Take(), std::vector<std::string>{c.list}) << "stored " << c.stored;
    }
}

TEST_F(CheckConditionTest, TheFirstTimeFlagBranchesOnceAHintHasUsedItUp) {
    CheckCondition& branch = Branch(DisableAfterFirstTime::PP_FIRST_TIME);
    branch.CheckConditionFunction();
    // Building the hint is enough to use up the flag, with no frame stepped, so the same branch
    // component answers "false" before it and "true" after.
    Build(R"({"name": "Hint", "components": [{"type": "DisableAfterFirstTime"}]})");
    branch.CheckConditionFunction();
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"false", "true"}));
}

TEST_F(CheckConditionTest, AnUnsetListIsSkippedAndTheOperationIsBoundable) {
    engine::GameObject& object =
        Build(R"({"name": "Lonely", "components": [{"type": "CheckCondition", "prefName": "Seen"}]})");
    // A stored 1 selects the true list, which this object does not have.
    Store().SetInt("Seen", 1);
    std::string error;
    // Calls the operation by its name, as a scene's action list would, and reports the error text
    // if it cannot be found.
    EXPECT_TRUE(engine::ActionList::Call(object, "CheckConditionFunction", {}, error)) << error;
    EXPECT_TRUE(journal->notes.empty());
}

} // namespace
