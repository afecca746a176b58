/*
 * Records the lifecycle calls that components hear and compares the whole log with the expected
 * order. Each scenario pairs a function that acts on the fixture with the moments it should
 * produce, and one parameterized test runs them all; a few further tests check clearing, flags and
 * layers directly. Recorders write to the fixture's log, and Mark puts lines starting with #
 * between them, which shows whether a moment came at once or during a later frame.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Moments = std::vector<std::string>;

// Writes "Name.OnMoment" into a shared log for every moment it hears; per-frame calls only when asked.
class MomentRecorder : public Component {
public:
    // The name is passed in rather than taken from the object, so several recorders on one object
    // can be told apart in the log.
    MomentRecorder(std::string name, Moments& log, bool recordFrames)
        : name_(std::move(name)), log_(log), recordFrames_(recordFrames) {}

    // Runs after the moment is recorded, so whatever the hook sets off is logged behind it.
    std::function<void(MomentRecorder&)> onActivate;
    std::function<void(MomentRecorder&)> onFrame;

protected:
    void OnCreate() override { Record("OnCreate"); }
    void OnActivate() override {
        Record("OnActivate");
        if (onActivate) {
            onActivate(*this);
        }
    }
    void OnFirstFrame() override { Record("OnFirstFrame"); }
    void OnFrame() override {
        if (recordFrames_) {
            Record("OnFrame");
        }
        if (onFrame) {
            onFrame(*this);
        }
    }
    void OnLateFrame() override {
        if (recordFrames_) {
            Record("OnLateFrame");
        }
    }
    void OnDeactivate() override { Record("OnDeactivate"); }
    void OnDestroyed() override { Record("OnDestroyed"); }

private:
    void Record(const char* moment) { log_.push_back(name_ + "." + moment); }

    std::string name_;
    Moments& log_;
    bool recordFrames_;
};

class LifecycleTest : public TestWorld {
public:
    // An object with a recorder named after it.
    GameObject& Recorded(const std::string& name, GameObject* parent = nullptr, bool recordFrames = false) {
        GameObject& o = CreateObject(name, parent);
        o.AddComponent<MomentRecorder>(name, log, recordFrames);
        return o;
    }
    MomentRecorder& RecorderOf(GameObject& o) { return *o.GetComponent<MomentRecorder>(); }
    void Mark(const std::string& what) { log.push_back("# " + what); }

    Moments log;
};

// The expected moments include the marks. The name becomes part of the test's name, so it must be
// unique and use letters and digits without blanks.
struct ActivationScenario {
    std::string name;
    std::function<void(LifecycleTest&)> run;
    Moments moments;
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const ActivationScenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

class ActivationScenarioTest : public LifecycleTest,
                               public ::testing::WithParamInterface<ActivationScenario> {};

TEST_P(ActivationScenarioTest, ProducesTheMomentsInOrder) {
    GetParam().run(*this);
    EXPECT_EQ(log, GetParam().moments);
}

const ActivationScenario SCENARIOS[] = {
    {"CreatedActive",
     [](LifecycleTest& t) {
         // On an active object outside a batch, adding the component delivers OnCreate and
         // OnActivate at once. OnFirstFrame waits for a step and comes once, although two are run.
         t.Recorded("A", nullptr, true);
         t.Mark("step");
         t.StepFrames(2);
     },
     {"A.OnCreate", "A.OnActivate", "# step", "A.OnFirstFrame", "A.OnFrame", "A.OnLateFrame", "A.OnFrame",
      "A.OnLateFrame"}},

    {"ComponentAddedDuringAFrameStartsInTheNext",
     [](LifecycleTest& t) {
         // The flag lives inside the mutable lambda and so survives between calls, which limits it
         // to one addition. The new component is created and activated within A.OnFrame but gets
         // no OnLateFrame in that frame; its own frame calls begin with the next.
         t.RecorderOf(t.Recorded("A", nullptr, true)).onFrame = [&t,
                                                                 added = false](MomentRecorder& r) mutable {
             if (!added) {
                 added = true;
                 r.GetGameObject().AddComponent<MomentRecorder>("Added", t.log, true);
             }
         };
         t.StepFrames(2);
     },
     {"A.OnCreate", "A.OnActivate", "A.OnFirstFrame", "A.OnFrame", "Added.OnCreate", "Added.OnActivate",
      "A.OnLateFrame", "Added.OnFirstFrame", "A.OnFrame", "Added.OnFrame", "A.OnLateFrame",
      "Added.OnLateFrame"}},

    {"AuthoredInactiveIsCreatedOnFirstActivation",
     [](LifecycleTest& t) {
         GameObject& a = t.CreateObject("A");
         // Switched off before the recorder is added, so not even OnCreate is heard, and the three
         // frames pass in silence until the object is activated.
         a.SetActive(false);
         a.AddComponent<MomentRecorder>("A", t.log, false);
         t.StepFrames(3);
         t.Mark("activate");
         a.SetActive(true);
         t.StepFrames(2);
     },
     {"# activate", "A.OnCreate", "A.OnActivate", "A.OnFirstFrame"}},

    {"ChildrenHearTheirParentToggle",
     [](LifecycleTest& t) {
         GameObject& p = t.Recorded("P");
         t.Recorded("C", &p);
         t.StepFrames(1);
         t.Mark("parent off");
         // The child keeps its own active flag and follows the parent, which hears each change
         // first. Coming back repeats neither OnCreate nor OnFirstFrame.
         p.SetActive(false);
         t.StepFrames(1);
         t.Mark("parent on");
         p.SetActive(true);
         t.StepFrames(1);
     },
     {"P.OnCreate", "P.OnActivate", "C.OnCreate", "C.OnActivate", "P.OnFirstFrame", "C.OnFirstFrame",
      "# parent off", "P.OnDeactivate", "C.OnDeactivate", "# parent on", "P.OnActivate", "C.OnActivate"}},

    {"InactiveChildStaysSilentWhileItsParentToggles",
     [](LifecycleTest& t) {
         GameObject& p = t.CreateObject("P");
         GameObject& c = t.CreateObject("C", &p);
         // With its own flag off, the child is inactive whatever the parent does, so the expected
         // log is empty.
         c.SetActive(false);
         c.AddComponent<MomentRecorder>("C", t.log, false);
         p.SetActive(false);
         p.SetActive(true);
         t.StepFrames(1);
     },
     {}},

    {"DisabledAndEnabledComponentIsNotCreatedTwice",
     [](LifecycleTest& t) {
         MomentRecorder& r = t.RecorderOf(t.Recorded("A"));
         t.StepFrames(1);
         t.Mark("disable");
         // OnDeactivate comes at once, not with the next frame. After enabling, OnActivate is the
         // one moment heard again.
         r.SetEnabled(false);
         t.StepFrames(1);
         t.Mark("enable");
         r.SetEnabled(true);
         t.StepFrames(2);
     },
     {"A.OnCreate", "A.OnActivate", "A.OnFirstFrame", "# disable", "A.OnDeactivate", "# enable",
      "A.OnActivate"}},

    {"ComponentDisabledBeforeItsFirstFrameGetsItWhenEnabled",
     [](LifecycleTest& t) {
         MomentRecorder& r = t.RecorderOf(t.Recorded("A"));
         t.Mark("disable");
         // No frame has run yet, so the first frame is still owed. The two frames spent disabled
         // do not use it up, and it comes in the first step after enabling.
         r.SetEnabled(false);
         t.StepFrames(2);
         t.Mark("enable");
         r.SetEnabled(true);
         t.StepFrames(2);
     },
     {"A.OnCreate", "A.OnActivate", "# disable", "A.OnDeactivate", "# enable", "A.OnActivate",
      "A.OnFirstFrame"}},

    {"DestroyedObjectLeavesAtTheEndOfTheFrame",
     [](LifecycleTest& t) {
         GameObject& p = t.Recorded("P", nullptr, true);
         t.Recorded("C", &p);
         t.StepFrames(1);
         t.Mark("destroy");
         // The object takes part in one more full frame before it goes. Then parent and child both
         // hear OnDeactivate before either hears OnDestroyed.
         t.GetWorld().Destroy(p);
         t.StepFrames(1);
         t.Mark("gone");
         t.StepFrames(1);
     },
     {"P.OnCreate", "P.OnActivate", "C.OnCreate", "C.OnActivate", "P.OnFirstFrame", "C.OnFirstFrame",
      "P.OnFrame", "P.OnLateFrame", "# destroy", "P.OnFrame", "P.OnLateFrame", "P.OnDeactivate",
      "C.OnDeactivate", "P.OnDestroyed", "C.OnDestroyed", "# gone"}},

    {"DestroyedComponentLeavesAtTheEndOfTheFrame",
     [](LifecycleTest& t) {
         MomentRecorder& r = t.RecorderOf(t.Recorded("A", nullptr, true));
         t.StepFrames(1);
         t.Mark("destroy");
         // Destroying a single component follows the same timing as destroying its object.
         t.GetWorld().Destroy(r);
         t.StepFrames(1);
     },
     {"A.OnCreate", "A.OnActivate", "A.OnFirstFrame", "A.OnFrame", "A.OnLateFrame", "# destroy", "A.OnFrame",
      "A.OnLateFrame", "A.OnDeactivate", "A.OnDestroyed"}},

    {"NeverActiveObjectIsDestroyedSilently",
     [](LifecycleTest& t) {
         GameObject& a = t.CreateObject("A");
         a.SetActive(false);
         a.AddComponent<MomentRecorder>("A", t.log, false);
         // OnDestroyed answers OnCreate: a component that was never created is removed without
         // hearing either.
         t.GetWorld().Destroy(a);
         t.StepFrames(1);
     },
     {}},

    {"BatchDeliversMomentsWhenItEndsInCreationOrder",
     [](LifecycleTest& t) {
         {
             // While the batch lives, moments are held back; the closing brace ends it and
             // delivers them. D comes before B although B is a child of A, because the order is
             // that of creation and not of the hierarchy.
             World::Batch batch(t.GetWorld());
             GameObject& a = t.Recorded("A");
             t.Recorded("D");
             t.Recorded("B", &a);
             // What counts is the state when the batch ends: the object was active when its
             // recorder was added, but is off by then and hears nothing.
             t.Recorded("Inactive").SetActive(false);
             t.Mark("batch ends");
         }
         t.Mark("step");
         t.StepFrames(1);
     },
     {"# batch ends", "A.OnCreate", "A.OnActivate", "D.OnCreate", "D.OnActivate", "B.OnCreate",
      "B.OnActivate", "# step", "A.OnFirstFrame", "D.OnFirstFrame", "B.OnFirstFrame"}},

    {"NestedBatchesDeliverWhenTheOutermostEnds",
     [](LifecycleTest& t) {
         {
             World::Batch outer(t.GetWorld());
             {
                 World::Batch inner(t.GetWorld());
                 t.Recorded("A");
                 // Still first in the log, since the end of the inner batch delivers nothing while
                 // the outer one is open.
                 t.Mark("inner ends");
             }
             t.Recorded("B");
             t.Mark("outer ends");
         }
     },
     {"# inner ends", "# outer ends", "A.OnCreate", "A.OnActivate", "B.OnCreate", "B.OnActivate"}},

    {"BatchDefersChangesToObjectsThatAlreadyExisted",
     [](LifecycleTest& t) {
         GameObject& old = t.Recorded("Old");
         GameObject& parent = t.Recorded("Parent");
         GameObject& child = t.Recorded("Child", &parent);
         t.StepFrames(1);
         {
             World::Batch batch(t.GetWorld());
             // Existing objects wait for the batch as well. Their OnDeactivate calls then come
             // ahead of the creation of New.
             old.SetActive(false);
             parent.SetActive(false);
             // The child is already under an inactive parent when the batch ends, so Extra is not
             // created until the parent is switched on below.
             child.AddComponent<MomentRecorder>("Extra", t.log, false);
             t.Recorded("New");
             t.Mark("batch ends");
         }
         parent.SetActive(true);
     },
     {"Old.OnCreate", "Old.OnActivate", "Parent.OnCreate", "Parent.OnActivate", "Child.OnCreate",
      "Child.OnActivate", "Old.OnFirstFrame", "Parent.OnFirstFrame", "Child.OnFirstFrame", "# batch ends",
      "Old.OnDeactivate", "Parent.OnDeactivate", "Child.OnDeactivate", "New.OnCreate", "New.OnActivate",
      "Parent.OnActivate", "Child.OnActivate", "Extra.OnCreate", "Extra.OnActivate"}},

    {"ComponentDeactivatingItsObjectInOnActivate",
     [](LifecycleTest& t) {
         GameObject& a = t.CreateObject("A");
         a.SetActive(false);
         // The hook can be set after AddComponent because the object is inactive and OnActivate
         // has not run. It switches the object off in the middle of its activation, so neither A2
         // nor the child hears anything. The second time A1 skips OnCreate, and as it is inactive
         // again before each step, it never gets a first frame.
         a.AddComponent<MomentRecorder>("A1", t.log, false)->onActivate = [](MomentRecorder& r) {
             r.GetGameObject().SetActive(false);
         };
         a.AddComponent<MomentRecorder>("A2", t.log, false);
         t.Recorded("Child", &a);
         t.Mark("activate");
         a.SetActive(true);
         t.StepFrames(2);
         t.Mark("activate again");
         a.SetActive(true);
         t.StepFrames(1);
     },
     {"# activate", "A1.OnCreate", "A1.OnActivate", "A1.OnDeactivate", "# activate again", "A1.OnActivate",
      "A1.OnDeactivate"}},

    {"ReparentedUnderAnInactiveParent",
     [](LifecycleTest& t) {
         GameObject& p = t.CreateObject("P");
         p.SetActive(false);
         p.AddComponent<MomentRecorder>("P", t.log, false);
         GameObject& c = t.Recorded("C");
         t.StepFrames(1);
         t.Mark("under inactive parent");
         // Moving under an inactive parent deactivates the child at once. When the parent comes
         // on, P is created for the first time, while C was created earlier and has had its first
         // frame, so it hears OnActivate alone.
         EXPECT_TRUE(c.GetTransform().SetParent(&p.GetTransform()));
         t.StepFrames(1);
         t.Mark("parent on");
         p.SetActive(true);
         t.StepFrames(1);
     },
     {"C.OnCreate", "C.OnActivate", "C.OnFirstFrame", "# under inactive parent", "C.OnDeactivate",
      "# parent on", "P.OnCreate", "P.OnActivate", "C.OnActivate", "P.OnFirstFrame"}},

    {"NeverCreatedChildMovedOutOfAnInactiveParent",
     [](LifecycleTest& t) {
         GameObject& p = t.CreateObject("P");
         p.SetActive(false);
         // Created beneath an inactive parent, so its recorder stays silent although the child's
         // own flag is on.
         GameObject& c = t.Recorded("C", &p);
         t.StepFrames(1);
         t.Mark("to the root");
         // A null parent puts the child at the root, where it counts as active, so creation and
         // activation follow from the move itself.
         c.GetTransform().SetParent(nullptr);
         t.StepFrames(1);
     },
     {"# to the root", "C.OnCreate", "C.OnActivate", "C.OnFirstFrame"}},

    {"ReenabledComponentHearsEachFrameMomentOnceAfterTheOthers",
     [](LifecycleTest& t) {
         GameObject& a = t.Recorded("A", nullptr, true);
         t.Recorded("B", nullptr, true);
         t.StepFrames(1);
         t.Mark("off and on");
         // Leaving and coming back puts A behind B in both the frame and the late calls. It must
         // also be called once in each, not once for its old place and once for the new.
         t.RecorderOf(a).SetEnabled(false);
         t.RecorderOf(a).SetEnabled(true);
         t.StepFrames(1);
     },
     {"A.OnCreate", "A.OnActivate", "B.OnCreate", "B.OnActivate", "A.OnFirstFrame", "B.OnFirstFrame",
      "A.OnFrame", "B.OnFrame", "A.OnLateFrame", "B.OnLateFrame", "# off and on", "A.OnDeactivate",
      "A.OnActivate", "B.OnFrame", "A.OnFrame", "B.OnLateFrame", "A.OnLateFrame"}},
};

// Cleared before any frame ran: the destroyed never hear a first frame, the kept one still does, also after
// the waiting list was tidied in between.
TEST_F(LifecycleTest, DestroyedBeforeTheirFirstFrameNeverHearIt) {
    // Exempts A from both clearings below, so it is still waiting for its first frame when one
    // finally runs.
    GetWorld().KeepAlive(Recorded("A"));
    Recorded("B");
    // The moments come during the call and not at the end of a frame as with Destroy: B is logged
    // as destroyed before C is created.
    GetWorld().ClearScene();
    Recorded("C");
    Mark("cleared again");
    GetWorld().ClearScene();
    StepFrames(1);
    EXPECT_EQ(log, (Moments{"A.OnCreate", "A.OnActivate", "B.OnCreate", "B.OnActivate", "B.OnDeactivate",
                            "B.OnDestroyed", "C.OnCreate", "C.OnActivate", "# cleared again",
                            "C.OnDeactivate", "C.OnDestroyed", "A.OnFirstFrame"}));
}

// Each scenario becomes a test of its own, listed under its name instead of an index.
INSTANTIATE_TEST_SUITE_P(Scenarios, ActivationScenarioTest, ::testing::ValuesIn(SCENARIOS),
                         [](const auto& info) { return info.param.name; });

TEST_F(LifecycleTest, ActiveAndEnabledFollowsTheMoments) {
    GameObject& p = Recorded("P");
    GameObject& c = Recorded("C", &p);
    MomentRecorder& r = RecorderOf(c);
    EXPECT_TRUE(r.IsActiveAndEnabled());
    p.SetActive(false);
    // ActiveInScene takes in the parents while ActiveSelf reads the object's own flag. A component
    // also needs its own enabled flag, which is why the last check fails for r while its object is
    // active.
    EXPECT_FALSE(c.ActiveInScene());
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_FALSE(r.IsActiveAndEnabled());
    p.SetActive(true);
    r.SetEnabled(false);
    EXPECT_TRUE(c.ActiveInScene());
    EXPECT_FALSE(r.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, LayerOutsideTheRangeIsRefusedAndKept) {
    GameObject& a = CreateObject("A");
    a.SetLayer(31);
    a.SetLayer(32);
    EXPECT_EQ(a.Layer(), 31);
    // Clamping would turn 32 into 31 as well, but -1 into 0, so this call shows that the old layer
    // is really kept.
    a.SetLayer(-1);
    EXPECT_EQ(a.Layer(), 31);
}

} // namespace
} // namespace engine
