/*
 * Checks the dealership registry by building small scenes, running a frame where start-up work is
 * needed, and comparing the registry's answers with the state left on stands, rigs, rides and in
 * the save store. Start-up reads settings and scene references, so a test puts those in place
 * before its first StepFrames. The open flag, the instance, the pool and the placer are static
 * members that outlive a single call, which is why some tests dirty them first. Derived fixtures
 * add the two player rigs, a parked ride, or an in-memory store whose saved text can be read back.
 */
#include "game/floor/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "game/core/DelegatesEventHandler.h"
#include "game/core/DelegatesManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/ui/ShowInUI.h"
#include "services/bike/BikeController.h"
#include "services/rigs/FirstPersonController.h"
#include "services/rigs/ThirdPersonUserControl.h"
#include "tests/game/floor/FloorTestWorld.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using engine::GameObject;
using engine::Vec3;

// Allowed difference for coordinates that were computed, such as a height offset added and taken
// away again. Positions that must not have been touched are compared exactly instead.
constexpr float TOLERANCE = 1e-4f;

// A quaternion and its negation describe the same rotation, so the sign of the dot product is
// dropped. Both inputs must be unit length. The dot product is the cosine of half the angle
// between them, so 0.9999 lets through a difference of about 1.6 degrees.
bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

// Base of the fixtures in this file. It creates no registry by itself: a test calls Registry() or
// ThreeStandsForSale() at the moment it needs one, so that settings and scene objects can be
// prepared beforehand.
class GameManagerTest : public FloorTestWorld {
protected:
    // Three stands for sale in registration order A, B, C.
    void ThreeStandsForSale() {
        // The registry is made before the stands. The x coordinate is computed before push_back
        // grows the vector, so the sizes 0, 1 and 2 give stands at x = 10, 20 and 30, and no two
        // stopping points can be confused.
        Registry();
        for (const char* name : {"A", "B", "C"}) {
            stands.push_back(&Stand(name, Vec3(10.0f * static_cast<float>(stands.size() + 1), 0.0f, 0.0f)));
            ForSale(*stands.back(), Bike(name, 10000), 11000);
        }
        // From this frame on the registry lists the three stands in the order of the vector, so
        // index 0 here is also the first one its searches reach.
        StepFrames(1);
    }
    // Requires ThreeStandsForSale() to have run, because the index is not checked and the vector
    // is empty until then. The pointer is null once a test has cleared stoppingPosition.
    GameObject* StopOf(int stand) { return stands[static_cast<size_t>(stand)]->stoppingPosition.Get(); }

    // Plain pointers to components that belong to the test world. They are filled by
    // ThreeStandsForSale() and stay empty in tests that build their stands by hand.
    std::vector<BaseHandler*> stands;
};

TEST_F(GameManagerTest, AtCreationTheRegistryIsReachableWithItsPoolAndTestingCashIsOff) {
    // Both flags are raised beforehand, so the later checks for false can pass only if creating
    // the registry really resets them. No frame is stepped in this test, which ties the reset to
    // creation and not to the first frame.
    Settings().isTesting = true;
    // Left open by the previous visit of the dealership in this run.
    GameManager::IsShowroomOpen = true;
    GameManager& made = Registry();
    EXPECT_EQ(GameManager::Instance, &made);
    // The pool is looked up on the registry's own object, so the two components have to share one
    // object.
    EXPECT_EQ(GameManager::objectPool.Get(), made.GetGameObject().GetComponent<ObjectPool>());
    EXPECT_FALSE(Settings().isTesting);
    EXPECT_FALSE(GameManager::IsShowroomOpen) << "every visit starts closed, as the interface does";
}

TEST_F(GameManagerTest, AClosedShowroomOffersNoStandEvenWithBikesOnThem) {
    ThreeStandsForSale();
    // The stands are stocked and priced, so the closed flag alone keeps both answers at false.
    // Flipping that flag, with no frame in between, turns both to true.
    EXPECT_FALSE(registry->CheckForCarAvailableForSale());
    EXPECT_FALSE(registry->CheckForCarAvailableForTheft());
    GameManager::IsShowroomOpen = true;
    EXPECT_TRUE(registry->CheckForCarAvailableForSale());
    EXPECT_TRUE(registry->CheckForCarAvailableForTheft());
}

TEST_F(GameManagerTest, AnOpenShowroomWithoutStandsOffersNothing) {
    Registry();
    GameManager::IsShowroomOpen = true;
    EXPECT_FALSE(registry->CheckForCarAvailableForSale());
    EXPECT_FALSE(registry->CheckForCarAvailableForTheft());
    // Nothing found is reported in two ways: the pointer results are null, while
    // GetCarBuyingPosition returns a vector by value and falls back to the origin. A caller of the
    // latter cannot tell an empty showroom from a stand at the origin, so it has to ask for
    // availability first.
    EXPECT_EQ(registry->GetCarBase(), nullptr);
    EXPECT_EQ(registry->CarTheftPosition(), nullptr);
    EXPECT_EQ(registry->GetCarBuyingPosition(), Vec3(0.0f));
}

TEST_F(GameManagerTest, CustomersReserveTheFreeStandsInTheOrderTheyWerePlaced) {
    ThreeStandsForSale();
    GameManager::IsShowroomOpen = true;
    AIController& first = Visitor("First", AIType::Customer, nullptr);
    AIController& second = Visitor("Second", AIType::Customer, nullptr);

    // Asking for the position is a pure query: stand 0 is reported, stays unassigned, and is
    // therefore still the one handed out by the next call.
    EXPECT_EQ(registry->GetCarBuyingPosition(), StopOf(0)->GetTransform().Position());
    EXPECT_FALSE(stands[0]->isAssigned) << "only CarBuyingPosition reserves";

    // Reserving writes three things on the stand: the assigned flag, the customer component and
    // the customer's object. They belong together, since later code may reach the visitor through
    // either reference.
    EXPECT_EQ(registry->CarBuyingPosition(&first), StopOf(0));
    EXPECT_TRUE(stands[0]->isAssigned);
    EXPECT_EQ(stands[0]->customer.Get(), &first);
    EXPECT_EQ(stands[0]->customerObj.Get(), &first.GetGameObject());

    // With stand 0 taken, the search moves on to stand 1 and the second customer gets it. Stand 2
    // stays free, so one call reserves one stand.
    EXPECT_EQ(registry->GetCarBase(), stands[1]);
    EXPECT_EQ(registry->CarBuyingPosition(&second), StopOf(1));
    EXPECT_EQ(stands[1]->customer.Get(), &second);
    EXPECT_FALSE(stands[2]->isAssigned);
}

TEST_F(GameManagerTest, APendingOfferTakesAStandFromCustomersButNotFromThieves) {
    ThreeStandsForSale();
    GameManager::IsShowroomOpen = true;
    // Each stand is closed to customers for a reason of its own: 0 and 2 carry an offered price, 1
    // is assigned. If either condition were dropped from the customer search, GetCarBase would
    // return a stand instead of null.
    stands[0]->SetOfferedPrice(10500);
    stands[1]->isAssigned = true;
    stands[2]->SetOfferedPrice(10500);

    EXPECT_EQ(registry->GetCarBase(), nullptr);
    EXPECT_FALSE(registry->CheckForCarAvailableForSale());
    EXPECT_EQ(registry->CarBuyingPosition(&Visitor("Late", AIType::Customer, nullptr)), nullptr);
    EXPECT_TRUE(registry->CheckForCarAvailableForTheft());
    // The theft search ignores the pending offer and stops at stand 0, the very stand that the
    // customer search has just skipped.
    EXPECT_EQ(registry->GetCarBaseTheft(), stands[0]);
    EXPECT_EQ(registry->CarTheftPosition(), StopOf(0));
}

TEST_F(GameManagerTest, StandsNotYetPricedAreInvisibleToVisitors) {
    Registry();
    BaseHandler& stand = Stand("A", Vec3(10.0f, 0.0f, 0.0f));
    // The bike is put on the stand without the ForSale step, so the stand is occupied but has no
    // sale price. Neither search may return it, even though the showroom is open.
    Stock(stand, Bike("A", 10000));
    StepFrames(1);
    GameManager::IsShowroomOpen = true;
    EXPECT_FALSE(registry->CheckForCarAvailableForSale());
    EXPECT_FALSE(registry->CheckForCarAvailableForTheft());
}

TEST_F(GameManagerTest, AStandIsListedOnceAndAReservationNeedsAVisitorAndAStoppingPoint) {
    ThreeStandsForSale();
    // Stand 0 is already in the list and null is no stand, so the size has to stay at 3. A second
    // entry for one stand would let it be found again after the first was dealt with.
    registry->AddBaseToList(stands[0]);
    registry->AddBaseToList(nullptr);
    EXPECT_EQ(registry->handlers.size(), 3u);

    GameManager::IsShowroomOpen = true;
    engine::LogCapture log;
    // The visitor has to be checked before the stand is marked. With the order reversed the call
    // would still return null, but stand 0 would remain assigned with no customer to release it.
    EXPECT_EQ(registry->CarBuyingPosition(nullptr), nullptr);
    EXPECT_FALSE(stands[0]->isAssigned) << "a stand reserved for nobody would be lost to every customer";
    // The same rule for a stand without a stopping point: the call fails, leaves the stand
    // unassigned and logs the reason. The capture is created before the calls so that it sees the
    // message.
    stands[0]->stoppingPosition = nullptr;
    EXPECT_EQ(registry->CarBuyingPosition(&Visitor("V", AIType::Customer, nullptr)), nullptr);
    EXPECT_FALSE(stands[0]->isAssigned);
    EXPECT_TRUE(log.Contains("has no stoppingPosition"));
}

// Each list finds records field by field: the first equal one goes, a record differing in any field
// changes nothing.
TEST_F(GameManagerTest, RecordListsRemoveTheFirstEqualRecordOnly) {
    Registry();
    struct Case {
        const char* list;
        // Pointers to members let one loop drive the three lists through their own add and remove
        // methods, so a pair wired to the wrong list shows up under the name given to
        // SCOPED_TRACE.
        void (GameManager::*add)(const Car&);
        void (GameManager::*remove)(const Car&);
        std::vector<Car> GameManager::*records;
    };
    const Case cases[] = {
        {"playerCars", &GameManager::AddPlayerCarToList, &GameManager::RemovePlayerCarToList,
         &GameManager::playerCars},
        {"playerUsedCars", &GameManager::AddPlayerUsedCarToList, &GameManager::RemovePlayerUsedCarToList,
         &GameManager::playerUsedCars},
        {"purchasedCars", &GameManager::AddPurchasedCarToList, &GameManager::RemovePurchasedCarToList,
         &GameManager::purchasedCars},
    };
    const Car kept = Bike("Kept", 5000);
    const Car twice = Bike("Twice", 8000);
    Car almost = twice;
    // One changed field is enough to make this a different record, so the removal of it below must
    // leave the list as it was. A comparison by name or price alone would wrongly take out the
    // first entry.
    almost.tyreNumber = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The order twice, kept, twice tells the possible removals apart. Taking the first match
        // leaves kept, twice; taking the last would leave twice, kept; taking both would leave
        // kept alone.
        for (const Car& car : {twice, kept, twice}) {
            (registry->*c.add)(car);
        }
        (registry->*c.remove)(almost);
        EXPECT_EQ(registry->*c.records, (std::vector<Car>{twice, kept, twice}));
        (registry->*c.remove)(twice);
        EXPECT_EQ(registry->*c.records, (std::vector<Car>{kept, twice}));
    }
}

TEST_F(GameManagerTest, AUsedBikeGetsTheInterfaceEntryOfItsIndex) {
    Registry();
    Interface();
    StepFrames(1);
    // No frame is stepped after the two additions, so the interface entries have to be created
    // within the call. The first bike gets id 0 and the second id 1, matching their places in
    // playerUsedCars.
    registry->AddPlayerUsedCarToList(Bike("Old", 3000));
    registry->AddPlayerUsedCarToList(Bike("Older", 2000));
    std::vector<int32_t> ids;
    for (ShowInUI* entry : Find("UI/UsedCars").GetComponentsInChildren<ShowInUI>(true)) {
        ids.push_back(entry->Id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1}));
}

TEST_F(GameManagerTest, ThievesAreCountedAndTheFirstOccurrenceLeaves) {
    Registry();
    AIController& one = Visitor("One", AIType::Thief, nullptr);
    AIController& two = Visitor("Two", AIType::Thief, nullptr);
    registry->AddThiefsToList(&one);
    registry->AddThiefsToList(&two);
    // The list does not filter duplicates: adding the same thief again raises the count from 2 to
    // 3.
    registry->AddThiefsToList(&one);
    EXPECT_EQ(registry->ThiefCount(), 3);
    registry->RemoveThiefsFromList(&one);
    // From one, two, one the first entry goes and two, one remains. Removing the last occurrence
    // would have left one, two. A thief who was never added changes nothing, so the count stays at
    // 2.
    EXPECT_EQ(registry->thiefs, (std::vector<engine::Ref<AIController>>{&two, &one}));
    registry->RemoveThiefsFromList(&Visitor("Stranger", AIType::Thief, nullptr));
    EXPECT_EQ(registry->ThiefCount(), 2);
}

TEST_F(GameManagerTest, HiringGuardOneLetsGuardZeroGoAndABadIndexKeepsTheHiredGuard) {
    Build(
        R"({"name": "Guards", "children": [{"name": "Bob", "active": false}, {"name": "Max", "active": false}]})");
    // The guard's index is the place of its path in this list: 0 is Bob and 1 is Max. Both start
    // inactive, so a guard seen later was switched on by the registry.
    Registry(R"(, "guards": ["Guards/Bob", "Guards/Max"])");
    StepFrames(1);
    registry->HireGuard(0);
    EXPECT_TRUE(Shown("Guards/Bob"));
    EXPECT_TRUE(Settings().IsGuardHired());
    // Hiring replaces: the guard who is out gets switched off before or while the new one appears,
    // so the two are not on duty together.
    registry->HireGuard(1);
    EXPECT_FALSE(Shown("Guards/Bob"));
    EXPECT_TRUE(Shown("Guards/Max"));
    EXPECT_EQ(registry->currentGuard.Get(), &Find("Guards/Max"));

    engine::LogCapture log;
    // There are two guards, so 2 is the first index out of range. The index has to be checked
    // before the present guard is sent away, otherwise a bad call would leave the showroom with
    // nobody while the settings still say a guard is hired.
    registry->HireGuard(2);
    EXPECT_TRUE(log.Contains("no guard object 2"));
    EXPECT_TRUE(Shown("Guards/Max"));
    EXPECT_TRUE(Settings().IsGuardHired());

    // Firing hides the guard and clears the stored flag. Code that wants to know whether a guard
    // is on duty must ask the flag, because currentGuard still points to Max afterwards.
    registry->FireGuard();
    EXPECT_FALSE(Shown("Guards/Max"));
    EXPECT_FALSE(Settings().IsGuardHired());
    EXPECT_EQ(registry->currentGuard.Get(), &Find("Guards/Max")) << "the reference is kept";
}

TEST_F(GameManagerTest, TheStoredGuardIsHiredAgainAtStart) {
    // The settings are written before the registry exists, since its start reads them. Number 1 is
    // used because a start that ignored the stored number and took the first guard would show Bob.
    Settings().SetIsGuardHired(true);
    Settings().SetSecurityGuardNumber(1);
    Build(
        R"({"name": "Guards", "children": [{"name": "Bob", "active": false}, {"name": "Max", "active": false}]})");
    Registry(R"(, "guards": ["Guards/Bob", "Guards/Max"])");
    StepFrames(1);
    EXPECT_FALSE(Shown("Guards/Bob"));
    EXPECT_TRUE(Shown("Guards/Max"));
}

// Both rigs with their input components and placement tools; the first-person rig active, as the scene
// must start.
class GameManagerViewTest : public GameManagerTest {
protected:
    // The rigs stand at different places and heights, so a test can see which one was moved and to
    // where. Registry() comes last, when the objects named by its paths are already in the scene.
    // Tests that need a stored view must set it before the first frame.
    void Rigs() {
        Build(R"({"name": "FPS", "tag": "Player", "position": [2, 1.5, 3], "rotation": [0, 30, 0],
                  "components": [{"type": "FirstPersonController"}],
                  "children": [{"name": "Placer", "components": [{"type": "ObjectPlacer"}]}]})");
        Build(R"({"name": "TPS", "tag": "Player", "active": false, "position": [-4, 0, -4],
                  "components": [{"type": "ThirdPersonUserControl"}],
                  "children": [{"name": "Placer", "components": [{"type": "ObjectPlacer"}]}]})");
        Build(R"({"name": "TPSCamera", "active": false})");
        Build(R"({"name": "Exit", "position": [7, 0, 8], "rotation": [0, 90, 0]})");
        Registry(R"(, "FPS_Player": "FPS", "TPS_Player": "TPS", "TPS_Camera": "TPSCamera",
                     "carExitPosition": "Exit")");
    }
    Vec3 Position(const char* path) { return Find(path).GetTransform().Position(); }
};

TEST_F(GameManagerViewTest, StartingInThirdPersonPutsThatRigHalfAMetreBelowTheFirstPersonOne) {
    // Player type 1 means third person here and 0 first person. The value is set before the rigs
    // start, so the switch under test is the one made by the registry's own start.
    Settings().SetPlayerType(1);
    Rigs();
    StepFrames(1);
    EXPECT_FALSE(Shown("FPS"));
    EXPECT_TRUE(Shown("TPS"));
    EXPECT_TRUE(Shown("TPSCamera"));
    EXPECT_TRUE(registry->isTPS);
    // The rig takes over x, z and the rotation, and its height is lowered: 1.5 - 0.5 = 1.0. Its
    // authored position of (-4, 0, -4) must be gone.
    const Vec3 tps = Position("TPS");
    EXPECT_NEAR(tps.x, 2.0f, TOLERANCE);
    EXPECT_NEAR(tps.y, 1.0f, TOLERANCE);
    EXPECT_NEAR(tps.z, 3.0f, TOLERANCE);
    EXPECT_TRUE(SameRotation(Find("TPS").GetTransform().Rotation(), Find("FPS").GetTransform().Rotation()));
    EXPECT_EQ(registry->GetPlayer(), &Find("TPS"));
    // Both rigs carry a placement tool and an input component. After a switch the registry must
    // point to those of the rig now active, or placing and input locking would act on a hidden
    // player.
    EXPECT_EQ(GameManager::objectPlacer.Get(), Find("TPS/Placer").GetComponent<ObjectPlacer>());
    EXPECT_EQ(registry->PlayerInputs.Get(), Find("TPS").GetComponent<ThirdPersonUserControl>());

    // The third-person rig is moved first, so the way back has to use its present position. The
    // offset is reversed: 0 + 0.5 = 0.5, which keeps repeated switching from sinking the player.
    Find("TPS").GetTransform().SetPosition(Vec3(-1.0f, 0.0f, 6.0f));
    registry->SwitchPlayer(false);
    EXPECT_EQ(Settings().PlayerType(), 0);
    EXPECT_TRUE(Shown("FPS"));
    EXPECT_FALSE(Shown("TPS"));
    EXPECT_FALSE(Shown("TPSCamera"));
    const Vec3 fps = Position("FPS");
    EXPECT_NEAR(fps.x, -1.0f, TOLERANCE);
    EXPECT_NEAR(fps.y, 0.5f, TOLERANCE);
    EXPECT_NEAR(fps.z, 6.0f, TOLERANCE);
    EXPECT_EQ(GameManager::objectPlacer.Get(), Find("FPS/Placer").GetComponent<ObjectPlacer>());
    EXPECT_EQ(registry->PlayerInputs.Get(), Find("FPS").GetComponent<FirstPersonController>());
}

TEST_F(GameManagerViewTest, AskingForTheActiveViewMovesNothingAndOnlyRefreshesTheReferences) {
    Rigs();
    StepFrames(1);
    EXPECT_EQ(Settings().PlayerType(), 0);
    EXPECT_EQ(Position("TPS"), Vec3(-4.0f, 0.0f, -4.0f));
    // The three references are cleared and a view number that is neither 0 nor 1 is stored.
    // Whatever the call writes is then visible: the references must come back, while the 7 must
    // survive.
    registry->currentPlayer = nullptr;
    GameManager::objectPlacer = nullptr;
    registry->PlayerInputs = nullptr;
    Settings().SetPlayerType(7);

    // First person is already active, so the call must skip the move. Copying positions here would
    // drag the visible player to the spot where the hidden rig was left, at (-4, 0, -4).
    registry->SwitchPlayer(false);
    EXPECT_EQ(Settings().PlayerType(), 7) << "no view changed, so none is stored";
    EXPECT_EQ(Position("TPS"), Vec3(-4.0f, 0.0f, -4.0f));
    EXPECT_EQ(Position("FPS"), Vec3(2.0f, 1.5f, 3.0f));
    EXPECT_TRUE(Shown("FPS"));
    EXPECT_FALSE(Shown("TPS"));
    EXPECT_EQ(registry->GetPlayer(), &Find("FPS"));
    EXPECT_EQ(GameManager::objectPlacer.Get(), Find("FPS/Placer").GetComponent<ObjectPlacer>());
    EXPECT_EQ(registry->PlayerInputs.Get(), Find("FPS").GetComponent<FirstPersonController>());
}

TEST_F(GameManagerViewTest, InputsSwitchOffAndOnAndGettingOffTheRideKeepsThePlayersHeight) {
    Rigs();
    StepFrames(1);
    auto* inputs = Find("FPS").GetComponent<FirstPersonController>();
    // Switching acts on the component's enabled state and takes effect at once, without a frame.
    // The component is the one PlayerInputs was given at start.
    registry->SetPlayerInputs(false);
    EXPECT_FALSE(inputs->Enabled());
    registry->SetPlayerInputs(true);
    EXPECT_TRUE(inputs->Enabled());

    // Only x, z and the rotation come from the exit point. Its height is 0 while the player stands
    // at 1.5, so copying the whole position would push the first-person rig down to the ground.
    registry->SetPlayerPosition();
    const Vec3 player = Position("FPS");
    EXPECT_NEAR(player.x, 7.0f, TOLERANCE);
    EXPECT_NEAR(player.y, 1.5f, TOLERANCE);
    EXPECT_NEAR(player.z, 8.0f, TOLERANCE);
    EXPECT_TRUE(SameRotation(Find("FPS").GetTransform().Rotation(), Find("Exit").GetTransform().Rotation()));
}

class GameManagerRideTest : public GameManagerTest {
protected:
    // Builds the ride with its controls on, so a test can see them being turned off. Parking and
    // workshop differ in both position and rotation. The ride is not made the current one here: a
    // test that wants that assigns currentPlayerCar before the first frame.
    GameObject& Ride(const Vec3& at) {
        Build(R"({"name": "Parking", "position": [5, 0, 5], "rotation": [0, 30, 0]})");
        Build(R"({"name": "Workshop", "position": [-6, 0, 2], "rotation": [0, 180, 0]})");
        GameObject& ride = Build(R"({"name": "Ride", "position": )" + At(at) + R"(,
            "components": [{"type": "BikeController", "canControl": true}]})");
        Registry(R"(, "parkingPosition": "Parking", "workshopPosition": "Workshop")");
        return ride;
    }
    // Compares position and rotation, because a ride moved to the right spot but left facing the
    // old way must fail.
    void ExpectAt(const GameObject& ride, const char* spot) {
        const engine::Transform& target = Find(spot).GetTransform();
        EXPECT_NEAR(glm::distance(ride.GetTransform().Position(), target.Position()), 0.0f, TOLERANCE);
        EXPECT_TRUE(SameRotation(ride.GetTransform().Rotation(), target.Rotation()));
    }
};

TEST_F(GameManagerRideTest, ARestoredRideAwayFromParkingIsParkedWithItsControllerOff) {
    // The starting point equals the workshop's position, so the ride can be at the parking spot
    // later only if the start moved it there.
    GameObject& ride = Ride(Vec3(-6.0f, 0.0f, 2.0f));
    // As the save restores them, before the first frame.
    registry->currentPlayerCar = &ride;
    // With the controller reference empty, the registry must find the component on the ride
    // itself. The check on GetCarController below relies on that lookup.
    registry->Bike_Controller = nullptr;
    StepFrames(1);
    ExpectAt(ride, "Parking");
    auto* bike = ride.GetComponent<BikeController>();
    EXPECT_EQ(registry->GetCarController(), bike);
    EXPECT_FALSE(bike->canControl);

    // After the start, both moves work in either direction and take effect without another frame.
    registry->SetCarInWorkshop();
    ExpectAt(ride, "Workshop");
    registry->SetCarInParking();
    ExpectAt(ride, "Parking");
}

TEST_F(GameManagerRideTest, WithoutARideNothingIsParked) {
    GameObject& ride = Ride(Vec3(1.0f, 0.0f, 1.0f));
    // The ride is in the scene but currentPlayerCar is unset, so the start has nothing to park.
    // The untouched position and the control flag still being on show that the registry does not
    // search the scene for a ride.
    StepFrames(1);
    EXPECT_EQ(ride.GetTransform().Position(), Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(ride.GetComponent<BikeController>()->canControl);
    EXPECT_EQ(registry->GetCarController(), nullptr);
}

// What the registry's open flag read each time an action list called it.
class OpenFlagWitness : public engine::Component {
public:
    // One entry for each call, in call order, so the vector shows both how often the actions ran
    // and what they saw.
    std::vector<bool> seen;
    void Look() { seen.push_back(GameManager::IsShowroomOpen); }
};

// The sign subscribes before the registry exists, as in the shipped scene, and its actions still see the
// flag already changed.
TEST_F(GameManagerTest, TheShowroomOpenEventSetsTheOpenFlagBeforeAnyOpenOrCloseActionUntilTheRegistryIsGone) {
    // The sign's action lists name the call as text, so the type and its operation have to be
    // registered before the scene is built.
    engine::Reflection::Instance()
        .Register<OpenFlagWitness>("TestOpenFlagWitness")
        .Operation("Look", &OpenFlagWitness::Look);
    OpenFlagWitness& witness = *CreateObject("Witness").AddComponent<OpenFlagWitness>();
    Build(R"({"name": "Sign", "components": [{"type": "DelegatesEventHandler", "isShowroomOpen": true,
              "onShowroomOpen": [{"target": "Witness", "call": "Look"}],
              "onShowroomClose": [{"target": "Witness", "call": "Look"}]}]})");
    GameManager& made = Registry();
    StepFrames(1);
    // If the actions ran before the registry changed the flag, the witness would have noted the
    // old values, false and then true. The expected true, false therefore proves the order,
    // although the sign was there before the registry.
    DelegatesManager::ShowroomOpen(true);
    EXPECT_TRUE(GameManager::IsShowroomOpen);
    DelegatesManager::ShowroomOpen(false);
    EXPECT_FALSE(GameManager::IsShowroomOpen);
    EXPECT_EQ(witness.seen, (std::vector<bool>{true, false}));

    // Once the registry is gone its subscription must have ended too. The event raised afterwards
    // still has the sign as a listener, but nothing is left that would set the static flag.
    GetWorld().Destroy(made.GetGameObject());
    StepFrames(1);
    EXPECT_EQ(GameManager::Instance, nullptr);
    DelegatesManager::ShowroomOpen(true);
    EXPECT_FALSE(GameManager::IsShowroomOpen);
}

TEST_F(GameManagerTest, TheSavedFieldsAreThoseOfTheSaveFormatInItsOrder) {
    // Collects the names of the fields carrying the saved flag, in the order in which the type
    // lists them. The type must be registered, as the lookup result is used without a check.
    const auto savedNames = [](const char* type) {
        std::vector<std::string> names;
        for (const engine::FieldInfo& f : engine::Reflection::Instance().FindType(type)->fields) {
            if (f.flags & engine::FIELD_SAVED) {
                names.push_back(f.name);
            }
        }
        return names;
    };
    // Whole vectors are compared, so adding, dropping, renaming or reordering a saved field fails
    // here. Such a change alters what gets written to a save and should be a deliberate one.
    EXPECT_EQ(savedNames("GameManager"),
              (std::vector<std::string>{"objectPool", "currentPlayerCar", "handlers", "playerCars",
                                        "playerUsedCars", "purchasedCars", "Bike_Controller"}));
    EXPECT_EQ(savedNames("BaseHandler"),
              (std::vector<std::string>{"isHadCarForSale", "canAutoSale", "isPriceOffered", "isAssigned",
                                        "salePrice", "offeredPrice", "placedCar", "carReference", "lastCar",
                                        "lastSalePrice"}));
}

TEST_F(GameManagerTest, ThePoolIsSavedAndRestoredThroughTheStaticReference) {
    Registry();
    Stand("A", Vec3(10.0f, 0.0f, 0.0f));
    StepFrames(1);
    // References are written as object paths, not as contents: the pool becomes the name of the
    // object that holds it, and the stand list becomes an array with the one stand's path.
    const engine::Json saved =
        engine::ObjectWriter::Fields(*registry, engine::WriteContext{}, engine::FIELD_SAVED);
    EXPECT_EQ(saved["objectPool"], "GameManager");
    EXPECT_EQ(saved["handlers"], engine::Json::parse(R"(["A"])"));

    const engine::FieldInfo* field =
        engine::Reflection::Instance().FindType("GameManager")->FindField("objectPool");
    ASSERT_NE(field, nullptr);
    std::string error;
    const engine::ReadContext ctx(GetWorld(), "save.json");
    // Null is read first to clear the static reference. Without that step the second read could do
    // nothing and the last check would still pass, as the pool was already set.
    ASSERT_TRUE(field->read(registry, nullptr, ctx, error)) << error;
    EXPECT_EQ(GameManager::objectPool.Get(), nullptr);
    ASSERT_TRUE(field->read(registry, "GameManager", ctx, error)) << error;
    EXPECT_EQ(GameManager::objectPool.Get(), registry->GetGameObject().GetComponent<ObjectPool>());
}

// A save folder of the test's own, and the hand-built scene counted as a saved one.
class GameManagerSaveTest : public GameManagerTest {
protected:
    // The scene is announced to the save system under its active name, the same name SavedText()
    // asks for later. One registry and one stand are enough content for a save.
    GameManagerSaveTest() {
        engine::SaveGame& save = GetWorld().System<engine::SaveGame>();
        save.AddSavedScene(GetWorld().System<engine::SceneManager>().ActiveSceneName());
        Registry();
        Stand("A", Vec3(10.0f, 0.0f, 0.0f));
        StepFrames(1);
    }
    // Reads straight from the preference store and yields an empty optional when the scene has no
    // save, so a test can tell no save from a save with unexpected text.
    std::optional<std::string> SavedText() {
        return GetWorld().System<engine::Preferences>().Store().SavedScene(
            GetWorld().System<engine::SceneManager>().ActiveSceneName());
    }
    bool Saved() { return SavedText().has_value(); }
    // A fresh store: nothing saved yet.
    void Forget() { GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::InMemory()); }
    // A frame follows both the press and the release. The first lets the key be noticed, and the
    // second makes sure it counts as up before the next press begins.
    void Press(engine::KeyCode key) {
        GetWorld().System<engine::Input>().InjectKeyDown(key);
        StepFrames(1);
        GetWorld().System<engine::Input>().InjectKeyUp(key);
        StepFrames(1);
    }
};

TEST_F(GameManagerSaveTest, OnPhonesTheHomeAndMenuKeysSave) {
    for (engine::KeyCode key : {engine::KeyCode::Home, engine::KeyCode::Menu}) {
        SCOPED_TRACE(std::string(engine::KeyName(key)));
        // The store is replaced before each press, so a save made by the previous key cannot
        // satisfy the check for this one.
        Forget();
        GetWorld().GetApplication().SetPlatform("android");
        Press(key);
        EXPECT_TRUE(Saved());
    }
    Forget();
    GetWorld().GetApplication().SetPlatform("iphone");
    Press(engine::KeyCode::Menu);
    EXPECT_TRUE(Saved());
}

TEST_F(GameManagerSaveTest, OnTheDesktopTheKeysDoNotSaveButLosingFocusAndQuittingDo) {
    GetWorld().GetApplication().SetPlatform("desktop");
    Press(engine::KeyCode::Home);
    Press(engine::KeyCode::Menu);
    // Checked after both presses, so a save by either key would fail here. It also shows the store
    // starts out empty for the focus check that follows.
    EXPECT_FALSE(Saved());

    // Losing focus saves right away, without a frame being stepped.
    GetWorld().SetFocus(false);
    EXPECT_TRUE(Saved());
    // Focus is given back and the store emptied, so the next save can come only from the quit
    // notice.
    GetWorld().SetFocus(true);
    Forget();
    GetWorld().NotifyQuit();
    ASSERT_TRUE(Saved());
    // Looks for one of the registry's saved fields in the text, since a save that exists but
    // leaves the registry out would pass a mere check for presence.
    EXPECT_NE(SavedText()->find("\"purchasedCars\""), std::string::npos);
}

} // namespace
