/*
 * Covers lists of actions, each a target path, a call name and optional arguments, from reading
 * JSON through running to writing back. The fixture's Read() turns text into a list, Invoke() runs
 * the calls in order, and the tests look at the components, the notice and the captured log.
 * Reading refuses a list of the wrong shape, whereas a missing target or an unsuitable argument
 * comes to light when the list is run.
 */
#include "engine/data/ActionList.h"

#include "engine/core/Log.h"
#include "engine/data/ObjectBuilder.h"
#include "tests/support/ProbeTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using probes::Gauge;
using probes::Probe;

// A panel with a hidden notice, and a machine whose Probe (first) and Gauge both answer "Fill".
class ActionListTest : public TestWorld {
public:
    ActionListTest() {
        probes::RegisterProbeTypes();
        panel_ = &CreateObject("Panel");
        notice_ = &CreateObject("Notice", panel_);
        notice_->SetActive(false);
        GameObject& machine = CreateObject("Machine");
        probe_ = machine.AddComponent<Probe>();
        gauge_ = machine.AddComponent<Gauge>();
    }

    // A refused list is reported with the codec's error, but the test goes on with the list as it
    // is. Text that is not JSON at all throws in Json::parse before the codec sees it.
    ActionList Read(const std::string& json) {
        ActionList list;
        std::string error;
        EXPECT_TRUE(
            JsonCodec<ActionList>::Read(list, Json::parse(json), ReadContext(GetWorld(), "test.json"), error))
            << error;
        return list;
    }

protected:
    GameObject* panel_;
    GameObject* notice_;
    Probe* probe_;
    Gauge* gauge_;
};

TEST_F(ActionListTest, RunsSetActiveAndOperationsByNameOrTypeAndName) {
    const ActionList list = Read(R"([
        {"target": "Panel/Notice", "call": "SetActive", "arg": true},
        {"target": "Machine", "call": "Add", "arg": 2},
        {"target": "Machine", "call": "Fill", "arg": 0.25},
        {"target": "Machine", "call": "Gauge.Fill", "arg": 0.125},
        {"target": "Machine", "call": "Probe.Configure", "args": [1, 0.0, "Broken"]},
        {"target": "Machine", "call": "Add", "arg": 10}
    ])");
    // Created after Read(), so it holds just what Invoke() and later steps log.
    LogCapture log;
    list.Invoke();
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(notice_->ActiveInScene());
    // The count starts at 3: Add 2 makes 5, Configure sets it to 1, Add 10 makes 11. Running
    // Configure last would leave 1.
    EXPECT_EQ(probe_->count, 11) << "in order: Add 2, Configure to 1, Add 10";
    EXPECT_EQ(probe_->mode, probes::Mode::Broken);
    EXPECT_FLOAT_EQ(probe_->level, 0.0f);
    EXPECT_FLOAT_EQ(gauge_->level, 0.625f)
        << "\"Gauge.Fill\" names the Gauge, not the first component with Fill";
}

TEST_F(ActionListTest, AnEmptyListDoesNothing) {
    const ActionList list = Read("[]");
    EXPECT_TRUE(list.Empty());
    LogCapture log;
    list.Invoke();
    ActionList().Invoke();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(notice_->ActiveSelf());
    EXPECT_EQ(probe_->count, 3);
}

TEST_F(ActionListTest, CallsThatCannotBeCarriedOutAreLoggedAndTheRestStillRun) {
    // Reading succeeds here, since the form is right. Spinner.Add fails although a plain Add works
    // on the same object: a type name in the call is binding, with no fallback to another
    // component.
    const ActionList list = Read(R"([
        {"target": "Panel/Missing", "call": "SetActive", "arg": true},
        {"target": "Machine", "call": "Explode"},
        {"target": "Machine", "call": "Spinner.Add", "arg": 1},
        {"target": "Machine", "call": "Add", "arg": "lots"},
        {"target": "Panel/Notice", "call": "SetActive", "arg": "yes"},
        {"target": "Machine", "call": "Add", "arg": 1},
        {"target": "Panel/Notice", "call": "SetActive", "arg": true}
    ])");
    LogCapture log;
    list.Invoke();
    const std::string expected[] = {
        "action SetActive skipped: no object at 'Panel/Missing'",
        "action Explode on 'Machine' failed: 'Machine' has no operation Explode",
        "action Spinner.Add on 'Machine' failed: 'Machine' has no operation Spinner.Add",
        "action Add on 'Machine' failed: argument 1: expected a whole number",
        "action SetActive on 'Panel/Notice' failed: SetActive takes one true or false",
    };
    // One line per failed action and none for the two that work.
    EXPECT_EQ(log.Lines().size(), std::size(expected)) << ::testing::PrintToString(log.Lines());
    for (const auto& line : expected) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // This is 3 + 1: the Add with "lots" left the count alone, and the failures before it did not
    // stop the later Add.
    EXPECT_EQ(probe_->count, 4);
    EXPECT_TRUE(notice_->ActiveSelf());
}

TEST_F(ActionListTest, ATargetMadeAfterTheListWasReadIsFoundByItsPath) {
    // The path matches nothing yet when the list is read; it is looked up when the list runs.
    const ActionList list = Read(R"([{"target": "Later", "call": "SetActive", "arg": false}])");
    GameObject& later = CreateObject("Later");
    list.Invoke();
    EXPECT_FALSE(later.ActiveSelf());

    // A destroyed target is looked up again by its path.
    const ActionList toNotice = Read(R"([{"target": "Panel/Notice", "call": "SetActive", "arg": true}])");
    GetWorld().Destroy(*notice_);
    // Destroy() waits for the end of the frame; without this step the old Notice would still stand
    // at the path beside its replacement.
    StepFrames(1);
    GameObject& replacement = CreateObject("Notice", panel_);
    replacement.SetActive(false);
    toNotice.Invoke();
    EXPECT_TRUE(replacement.ActiveSelf());
}

TEST_F(ActionListTest, WritesTheFormItReads) {
    const char* json = R"([{"target": "Panel/Notice", "call": "SetActive", "arg": true},
                           {"target": "Machine", "call": "Configure", "args": [1, 0.5, "Idle"]},
                           {"target": "Machine", "call": "Use"}])";
    const ActionList list = Read(json);
    // One argument is written as "arg", several as "args", and a call without arguments gets
    // neither key.
    EXPECT_EQ(JsonCodec<ActionList>::Write(list, WriteContext{}), Json::parse(json));
    EXPECT_EQ(Read(JsonCodec<ActionList>::Write(list, WriteContext{}).dump()), list);
}

TEST_F(ActionListTest, MalformedListsAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Actions are counted from 0, so a fault in the second entry is reported as action 1.
    const Case cases[] = {
        {R"({"target": "Machine", "call": "Use"})", "expected a list of actions"},
        {R"([{"target": "Machine", "call": "Use"}, {"target": "Machine"}])",
         "action 1: needs \"target\" and \"call\" texts"},
        {R"([{"target": 3, "call": "Use"}])", "action 0: needs \"target\" and \"call\" texts"},
        {R"([5])", "action 0: needs \"target\" and \"call\" texts"},
        {R"([{"target": "Machine", "call": "Add", "args": 2}])", "action 0: \"args\" must be a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts with one valid action, so that a refused read that emptied the list would be
        // noticed.
        ActionList list = Read(R"([{"target": "Machine", "call": "Use"}])");
        std::string error;
        EXPECT_FALSE(JsonCodec<ActionList>::Read(list, Json::parse(c.json),
                                                 ReadContext(GetWorld(), "test.json"), error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(list.Actions().size(), 1u) << "the list keeps what it had";
    }
}

} // namespace
} // namespace engine
