/*
 * Drives a display stand through its life: a bike is put up for sale, an offer is shown and
 * answered, a thief empties the stand, and the player's buttons follow along. Offers and answers
 * are direct calls on the stand, while visitors reach it through its trigger volume, either
 * reported by hand with Enters and Leaves or by a player body and stepped frames. Stand, registry
 * and interface share the outcome, so the tests read the stand's fields, the registry's purchased
 * list, the cash and the labels together. Start runs the first frame and comes after the stands
 * are built.
 */
#include "game/floor/BaseHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/RichText.h"
#include "game/core/DelegatesManager.h"
#include "tests/game/floor/FloorTestWorld.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

// Degrees. A turn is summed up over many float steps, so yaw is compared with a little slack.
constexpr float ANGLE_TOLERANCE = 1e-3f;
// The cash each test starts with; expected balances are worked out from it.
constexpr int32_t STARTING_CASH = 60000;
// The colour of the asking price. It is compared for equality, so it has to match the stand's
// colour in every component.
const engine::Color YELLOW{1.0f, 0.92f, 0.016f, 1.0f};

// Stand A at x = 10 (and B at x = 20 when a test asks), the registry and the interface, all past their first
// frame.
class BaseHandlerTest : public FloorTestWorld {
protected:
    // Ends before any frame has run, which leaves a test room to add a second stand or fill in
    // restored fields before it calls Start.
    BaseHandlerTest() {
        Registry();
        Interface();
        stand = &Stand("A", Vec3(10.0f, 0.0f, 0.0f));
    }
    void Start() { StepFrames(1); }

    // The path has to name an object that carries a world label, because the component is
    // dereferenced unchecked.
    engine::WorldLabel& Label(const std::string& path) {
        return *Find(path).GetComponent<engine::WorldLabel>();
    }
    std::string Cash() { return Settings().Cash().ToString(); }
    // Someone walking into the stand's volume, as the physics reports it.
    void Enters(BaseHandler& at, GameObject& who) {
        // Goes straight to the stand's trigger handling: no frame has to pass, and the visitor's
        // position plays no part. The visitor needs a collider.
        engine::SceneDispatch::TriggerEntered(at, *who.GetComponent<engine::Collider>());
    }
    void Leaves(BaseHandler& at, GameObject& who) {
        engine::SceneDispatch::TriggerLeft(at, *who.GetComponent<engine::Collider>());
    }
    // The player's rig with the body the physics moves, so trigger volumes notice it.
    GameObject& Player(const Vec3& at) {
        // The centre at 0.9 is half the height of 1.8, so the capsule stands with its foot at the
        // given position. Tests that report contacts by hand put the player at x = -30, far from
        // the stands at 10 and 20, so the physics adds no contact of its own.
        return Build(R"({"name": "Player", "tag": "Player", "position": )" + At(at) + R"(, "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "CharacterMover"}]})");
    }
    // Names come back in the order of this list, not in the order they were shown, so expected
    // lists have to follow it. A button missing from the list goes unnoticed.
    std::vector<std::string> ShownButtons() {
        std::vector<std::string> shown;
        for (const char* name :
             {"carBuyBtn", "basesBtn", "updateCarPriceBtn", "carRotateBtn", "offerAcceptBtn"}) {
            if (Shown(std::string("UI/") + name)) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }
    float Yaw(const GameObject& model) { return model.GetTransform().LocalEulerAngles().y; }

    BaseHandler* stand = nullptr;
};

TEST_F(BaseHandlerTest, AnOfferBelowTheValueShowsRedAndAcceptingAddsItLessTheMaintenance) {
    Start();
    // Worth 10000, with 250 spent on maintenance, and put up for 11000.
    GameObject& model = ForSale(*stand, Bike("Sedan", 10000, 250), 11000);
    EXPECT_TRUE(Shown("A/priceTitle"));
    EXPECT_EQ(Label("A/sellPrice").text, "11000");
    EXPECT_EQ(Label("A/sellPrice").color, YELLOW);

    // 9900 is below the value of 10000, hence red. The offer waits for an answer, as automatic
    // sale is off.
    stand->SetOfferedPrice(9900);
    EXPECT_TRUE(stand->isPriceOffered);
    EXPECT_TRUE(Shown("A/offeredTitle"));
    EXPECT_EQ(Label("A/offerPrice").text, "9900");
    EXPECT_EQ(Label("A/offerPrice").color, engine::Color::Red());
    EXPECT_TRUE(Shown("A/offeredSign"));
    EXPECT_TRUE(Shown("UI/offerPlaced"));
    EXPECT_EQ(Cash(), std::to_string(STARTING_CASH)) << "nothing is settled before the player answers";

    stand->AcceptOfferedPrice();
    // 60000 + 9900 - 250 = 69650: the maintenance is taken off the offer.
    EXPECT_EQ(Cash(), std::to_string(STARTING_CASH + 9900 - 250));
    EXPECT_EQ(Find("UI/cash").GetComponent<engine::RichText>()->text, Cash());
    EXPECT_TRUE(registry->purchasedCars.empty());
    EXPECT_FALSE(model.ActiveSelf());
    EXPECT_EQ(model.GetTransform().Parent(), &registry->GetTransform()) << "back in the pool";
    EXPECT_TRUE(Shown("A/money"));
    EXPECT_FALSE(Shown("UI/carSold")) << "only an automatic sale says so";
    // The sale has to clear the whole offer and sale state, or the next bike on this stand would
    // start with an old price or a pending offer.
    EXPECT_FALSE(stand->isHadCarForSale);
    EXPECT_FALSE(stand->isPriceOffered);
    EXPECT_EQ(stand->placedCar.Get(), nullptr);
    EXPECT_EQ(stand->salePrice, 0);
    EXPECT_EQ(stand->offeredPrice, 0);
    EXPECT_FALSE(Shown("A/priceTitle"));
    EXPECT_FALSE(Shown("A/offeredTitle"));
    EXPECT_FALSE(Shown("A/offeredSign"));
    for (const char* label : {"A/sellPrice", "A/offerPrice"}) {
        EXPECT_EQ(Label(label).text, "") << label;
        EXPECT_EQ(Label(label).color, engine::Color::White()) << label;
    }
    // Since the record outlives the sale, it cannot tell whether a bike is there; isHadCarForSale
    // does.
    EXPECT_EQ(stand->carReference.carName, "Sedan") << "the record is kept";
}

TEST_F(BaseHandlerTest, AnOfferIsRedBelowTheValueAndGreenFromItAUsedBikeByItsUsedValue) {
    Car used = Bike("Used", 10000);
    used.isUsedCar = true;
    used.usedDepreciation = 15;
    // Makes sure the used value differs from the new one; otherwise the used rows could pass while
    // the stand compared with the full price.
    ASSERT_LT(used.UsedCarPrice(), 10000);
    struct Case {
        Car car;
        int32_t offer;
        engine::Color color;
    };
    // Each pair sits on both sides of the limit: 9999 is red and 10000 green for the new bike, and
    // likewise one below and exactly at the used value.
    const Case cases[] = {
        {Bike("New", 10000), 9999, engine::Color::Red()},
        {Bike("New", 10000), 10000, engine::Color::Green()},
        {used, used.UsedCarPrice() - 1, engine::Color::Red()},
        {used, used.UsedCarPrice(), engine::Color::Green()},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car.carName + " " + std::to_string(c.offer));
        // Asked at 12000, above all the offers, so a green label shows that the value is the limit
        // and not the asking price.
        ForSale(*stand, c.car, 12000);
        stand->SetOfferedPrice(c.offer);
        EXPECT_EQ(Label("A/offerPrice").color, c.color);
        EXPECT_EQ(Label("A/offeredTitle").text,
                  c.color == engine::Color::Red() ? "Offer ▼ under value" : "Offer ▲ at value")
            << "the mark says it without the colour";
        // Withdrawing the offer and then the bike empties the stand, so the next case can put up
        // its own.
        stand->RejectOfferedPrice();
        stand->CarTheft();
    }
}

TEST_F(BaseHandlerTest, AutoSaleSettlesTheOfferInTheSameCallAndSaysSold) {
    Start();
    GameManager::IsShowroomOpen = true;
    ForSale(*stand, Bike("Sedan", 10000, 100), 11000);
    // Holds for one sale: the stand clears it again when the offer is settled.
    stand->canAutoSale = true;
    AIController& buyer = Visitor("Buyer", AIType::Customer, nullptr);
    // Reserves the stand for this buyer and returns where it should stop. Without the reservation
    // the stand would have no customer to tell.
    buyer.buyingPosition = registry->CarBuyingPosition(&buyer);

    // 9000 is under the value of 10000 and sells all the same, for 60000 + 9000 - 100 = 68900. The
    // offer-placed notice is left out, as there is nothing for the player to answer.
    stand->SetOfferedPrice(9000);
    EXPECT_FALSE(stand->isHadCarForSale);
    EXPECT_FALSE(stand->isPriceOffered);
    EXPECT_FALSE(stand->canAutoSale);
    EXPECT_TRUE(Shown("UI/carSold"));
    EXPECT_FALSE(Shown("UI/offerPlaced"));
    EXPECT_EQ(Cash(), std::to_string(STARTING_CASH + 9000 - 100));
    EXPECT_TRUE(buyer.isJustVisited) << "the customer is told its offer was answered";
}

TEST_F(BaseHandlerTest, ClosingTheShowroomReservesOnlyStandsWithoutAnOffer) {
    BaseHandler& offered = Stand("B", Vec3(20.0f, 0.0f, 0.0f));
    Start();
    ForSale(*stand, Bike("Free", 10000), 11000);
    ForSale(offered, Bike("Offered", 10000), 11000);
    // Set by hand, since no customer made this offer.
    offered.isAssigned = true;
    offered.SetOfferedPrice(10500);

    // Closing marks the free stand as assigned and opening releases it again. A stand with an
    // offer is passed over both times.
    DelegatesManager::ShowroomOpen(false);
    EXPECT_TRUE(stand->isAssigned);
    EXPECT_TRUE(offered.isAssigned);
    DelegatesManager::ShowroomOpen(true);
    EXPECT_FALSE(stand->isAssigned);
    EXPECT_TRUE(offered.isAssigned) << "an offer keeps its reservation either way";
    // Cleared by hand to show that closing does not set the mark either, which the checks above
    // could not tell from leaving it alone.
    offered.isAssigned = false;
    DelegatesManager::ShowroomOpen(false);
    EXPECT_FALSE(offered.isAssigned);
}

TEST_F(BaseHandlerTest, RotatePressedTwiceTurnsOnceAndTheStepEndsExactly) {
    Start();
    GameObject& model = ForSale(*stand, Bike("Sedan", 10000), 11000);
    // A press turns the bike by 45 degrees in 0.5 s, forward for true and back for false. At 0.02
    // s a frame that is 25 frames, so after 10 of them it stands at 45 * 0.4 = 18.
    stand->RotateCar(true);
    EXPECT_TRUE(stand->isRotating);
    StepFrames(10);
    EXPECT_NEAR(Yaw(model), 18.0f, ANGLE_TOLERANCE) << "0.2 s of a 0.5 s step";
    stand->RotateCar(true);
    // 10 + 15 = 25 frames since the first press: the step ends here, on 45 exactly and not a
    // frame's share past it.
    StepFrames(15);
    EXPECT_NEAR(Yaw(model), 45.0f, ANGLE_TOLERANCE);
    EXPECT_FALSE(stand->isRotating);
    // Long enough for another whole step, so a press that had been queued instead of dropped would
    // show as 90.
    StepFrames(25);
    EXPECT_NEAR(Yaw(model), 45.0f, ANGLE_TOLERANCE) << "the second press was ignored";

    stand->RotateCar(false);
    StepFrames(25);
    // The yaw may come back as just under 360 instead of 0; the remainder maps 359.9999 to
    // -0.0001, which passes.
    EXPECT_NEAR(std::remainder(Yaw(model), 360.0f), 0.0f, ANGLE_TOLERANCE);
}

TEST_F(BaseHandlerTest, TurningPastNorthGoesTheShortWayRound) {
    Start();
    GameObject& model = ForSale(*stand, Bike("Sedan", 10000), 11000);
    model.GetTransform().SetLocalEulerAngles(Vec3(0.0f, 350.0f, 0.0f));
    stand->RotateCar(true);
    // 350 + 18 = 368, which reads as 8. Blending plainly from 350 down to 35 would give 224 here,
    // with the bike spinning backwards.
    StepFrames(10);
    EXPECT_NEAR(Yaw(model), 8.0f, ANGLE_TOLERANCE);
    StepFrames(15);
    EXPECT_NEAR(Yaw(model), 35.0f, ANGLE_TOLERANCE);
}

TEST_F(BaseHandlerTest, AStandSwitchedOffMidTurnTurnsAgainOnceBack) {
    Start();
    GameObject& model = ForSale(*stand, Bike("Sedan", 10000), 11000);
    stand->RotateCar(true);
    // A fifth of the step, so the stand goes off while the turn is still running.
    StepFrames(5);
    stand->GetGameObject().SetActive(false);
    stand->GetGameObject().SetActive(true);
    // The mark has to be dropped with the turn: left set, it would make the stand ignore each
    // later press as a second one.
    EXPECT_FALSE(stand->isRotating);
    // Read after the interruption, because the bike may have stopped between two steps; the next
    // turn counts from wherever it stands.
    const float before = Yaw(model);
    stand->RotateCar(true);
    StepFrames(25);
    EXPECT_NEAR(Yaw(model), before + 45.0f, ANGLE_TOLERANCE);
}

// Two stocked stands in an open showroom, both past their first frame. B is created before Start
// so that it gets that frame together with A.
class BaseHandlerVisitorTest : public BaseHandlerTest {
protected:
    BaseHandlerVisitorTest() {
        other = &Stand("B", Vec3(20.0f, 0.0f, 0.0f));
        Start();
        GameManager::IsShowroomOpen = true;
        ForSale(*stand, Bike("OnA", 10000), 11000);
        ForSale(*other, Bike("OnB", 10000), 11000);
    }
    // Does the two halves of a reservation: the registry assigns a free stand to the customer, and
    // the customer is sent to that stand's stopping position. The stand checks both when the
    // customer arrives. With both stands free, the first customer gets A.
    AIController& ReservingCustomer(const char* name) {
        AIController& buyer = Visitor(name, AIType::Customer, nullptr);
        buyer.buyingPosition = registry->CarBuyingPosition(&buyer);
        return buyer;
    }

    BaseHandler* other = nullptr;
};

TEST_F(BaseHandlerVisitorTest, OnlyTheReservingCustomerHeadingHereIsHandedTheStand) {
    AIController& buyer = ReservingCustomer("Buyer");
    ASSERT_EQ(buyer.buyingPosition.Get(), stand->stoppingPosition.Get());
    // Heads for A without having reserved it, so the destination alone must not be enough.
    AIController& passerBy = Visitor("PasserBy", AIType::Customer, stand->stoppingPosition.Get());

    Enters(*other, buyer.GetGameObject());
    Enters(*stand, passerBy.GetGameObject());
    EXPECT_EQ(buyer.baseHandler.Get(), nullptr) << "B was not reserved by it";
    EXPECT_EQ(passerBy.baseHandler.Get(), nullptr) << "A was not reserved for it";

    // From here one condition at a time is broken, first the visitor's type and then its
    // destination, while the reservation stays. Only with all three in place is the stand handed
    // over.
    buyer.type = AIType::Normal;
    Enters(*stand, buyer.GetGameObject());
    EXPECT_EQ(buyer.baseHandler.Get(), nullptr) << "no longer a customer";
    buyer.type = AIType::Customer;
    buyer.buyingPosition = other->stoppingPosition.Get();
    Enters(*stand, buyer.GetGameObject());
    EXPECT_EQ(buyer.baseHandler.Get(), nullptr) << "heading elsewhere";

    buyer.buyingPosition = stand->stoppingPosition.Get();
    Enters(*stand, buyer.GetGameObject());
    EXPECT_EQ(buyer.baseHandler.Get(), stand);
}

TEST_F(BaseHandlerVisitorTest, AThiefHeadingForAnotherStandPassesByAndRobsItsOwnWithoutCash) {
    AIController& buyer = ReservingCustomer("Buyer");
    // The customer is handed the stand first, so the theft has someone to send away.
    Enters(*stand, buyer.GetGameObject());
    // Kept now, because the theft clears placedCar.
    GameObject* modelA = stand->placedCar.Get();
    AIController& robber = Visitor("Robber", AIType::Thief, other->stoppingPosition.Get());

    // The thief's destination is B, so at A it is noted but takes nothing.
    Enters(*stand, robber.GetGameObject());
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(stand->thief.Get(), &robber) << "looked at, and let pass";
    EXPECT_FALSE(robber.thiefCoolDown.Running());

    robber.buyingPosition = stand->stoppingPosition.Get();
    Enters(*stand, robber.GetGameObject());
    EXPECT_FALSE(stand->isHadCarForSale);
    EXPECT_EQ(stand->placedCar.Get(), nullptr);
    EXPECT_FALSE(modelA->ActiveSelf());
    EXPECT_EQ(modelA->GetTransform().Parent(), &registry->GetTransform());
    // A's record alone leaves the list; the bike on B is still owned.
    EXPECT_EQ(registry->purchasedCars, (std::vector<Car>{Bike("OnB", 10000)}));
    EXPECT_TRUE(Shown("UI/carStolen"));
    EXPECT_EQ(Cash(), std::to_string(STARTING_CASH));
    EXPECT_TRUE(robber.thiefCoolDown.Running()) << "the thief is told";
    EXPECT_EQ(buyer.baseHandler.Get(), nullptr) << "the customer is told";
    EXPECT_EQ(stand->customer.Get(), nullptr);
    EXPECT_TRUE(other->isHadCarForSale);
}

TEST_F(BaseHandlerVisitorTest, TheThiefPushesTheStolenBikesLookAwayAndTheStandSaysItWasRobbedUntilRestocked) {
    GameObject& model = *stand->placedCar.Get();
    // Gives the model a painted body, a wheel at an offset and a switched-off rider, so the copy
    // can be checked for colour, shape, place and what is left out.
    model.AddComponent<engine::MeshRenderer>()->material.color = {0.8f, 0.1f, 0.1f, 1.0f};
    GameObject& wheel = GetWorld().CreateObject("Wheel", &model.GetTransform());
    wheel.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.6f});
    wheel.AddComponent<engine::MeshRenderer>()->shape = engine::MeshShape::Cylinder;
    GameObject& rider = GetWorld().CreateObject("Rider", &model.GetTransform());
    rider.AddComponent<engine::MeshRenderer>();
    rider.SetActive(false);
    AIController& robber = Visitor("Robber", AIType::Thief, stand->stoppingPosition.Get());

    Enters(*stand, robber.GetGameObject());
    ASSERT_FALSE(stand->isHadCarForSale);
    EXPECT_TRUE(Shown("A/robbedSign"));
    GameObject* loot = robber.loot.Get();
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->GetTransform().Parent(), &robber.GetTransform());
    // The look only: the painted body and the wheel, not the hidden rider, and nothing of the bike's own.
    const auto meshes = loot->GetComponentsInChildren<engine::MeshRenderer>(true);
    // The search includes inactive objects, so a copied rider would be counted as a third mesh.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->material.color, (engine::Color{0.8f, 0.1f, 0.1f, 1.0f}));
    EXPECT_EQ(meshes[1]->shape, engine::MeshShape::Cylinder);
    EXPECT_EQ(meshes[1]->GetTransform().LocalPosition(), Vec3(0.0f, 0.3f, 0.6f));
    // The same count over all component types: apart from the two meshes the loot carries no
    // component that could act like a bike.
    EXPECT_EQ(loot->GetComponentsInChildren<engine::Component>(true).size(), 2u);

    ForSale(*stand, Bike("Again", 10000), 11000);
    EXPECT_FALSE(Shown("A/robbedSign"));
    // Turned customer (the next opening), it carries nothing any more.
    robber.ChangeType(AIType::Customer);
    // Checked a frame later, when the discarded loot is gone and the handle to it reads as empty.
    StepFrames(1);
    EXPECT_FALSE(robber.loot);
}

TEST_F(BaseHandlerVisitorTest, ATheftDiscardsAPendingOffer) {
    AIController& buyer = ReservingCustomer("Buyer");
    stand->SetOfferedPrice(10800);
    Enters(*stand, Visitor("Robber", AIType::Thief, stand->stoppingPosition.Get()).GetGameObject());
    EXPECT_FALSE(stand->isPriceOffered);
    EXPECT_EQ(stand->offeredPrice, 0);
    EXPECT_FALSE(Shown("A/offeredSign"));
    EXPECT_FALSE(Shown("A/offeredTitle"));
    // The customer loses its destination as well, or it would keep heading for an empty stand.
    EXPECT_EQ(buyer.buyingPosition.Get(), nullptr);
}

TEST_F(BaseHandlerVisitorTest, RejectingKeepsTheBikeForSaleAndFreesTheStand) {
    AIController& buyer = ReservingCustomer("Buyer");
    // Stands in for a player inside the volume, so that the answer also refreshes the buttons.
    ui->currentBase = stand;
    stand->SetOfferedPrice(9000);
    stand->RejectOfferedPrice();
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(stand->salePrice, 11000);
    EXPECT_FALSE(stand->isPriceOffered);
    EXPECT_FALSE(stand->isAssigned);
    EXPECT_EQ(stand->customer.Get(), nullptr);
    EXPECT_EQ(stand->customerObj.Get(), nullptr);
    EXPECT_EQ(stand->offeredPrice, 0);
    EXPECT_FALSE(Shown("A/offeredTitle"));
    EXPECT_EQ(Label("A/offerPrice").text, "");
    EXPECT_FALSE(Shown("A/offeredSign"));
    EXPECT_TRUE(Shown("A/priceTitle"));
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"updateCarPriceBtn", "carRotateBtn"}));
    EXPECT_TRUE(buyer.isJustVisited);
    // The registry offers A again, which it would not do while the stand was still assigned.
    EXPECT_EQ(registry->GetCarBase(), stand) << "free for the next customer";
}

TEST_F(BaseHandlerVisitorTest, ACustomerWhoDoesNotBuyFreesTheStand) {
    ReservingCustomer("Buyer");
    // A is reserved, so the next free stand is B. Once A is released it comes first again.
    EXPECT_EQ(registry->GetCarBase(), other);
    stand->NotBuying();
    EXPECT_EQ(stand->customer.Get(), nullptr);
    EXPECT_EQ(registry->GetCarBase(), stand);
}

TEST_F(BaseHandlerVisitorTest, AnswersAndTheftsWithoutABikeForSaleChangeNothing) {
    // B is sold; its kept record equals the one still on A.
    other->carReference = stand->carReference;
    registry->purchasedCars = {stand->carReference};
    other->SetOfferedPrice(11000);
    other->AcceptOfferedPrice();
    // The sale on B took the single record out of the list, so it is put back as A's.
    registry->purchasedCars = {stand->carReference};
    // Read after the real sale, so a second payment from the repeated accept below would show.
    const std::string cash = Cash();

    engine::LogCapture log;
    other->CarTheft();
    other->AcceptOfferedPrice();
    other->RejectOfferedPrice();
    other->SetOfferedPrice(5000);
    EXPECT_EQ(registry->purchasedCars, (std::vector<Car>{stand->carReference}));
    EXPECT_EQ(Cash(), cash);
    EXPECT_FALSE(other->isPriceOffered);
    EXPECT_TRUE(log.Contains("nothing for sale to steal"));
    EXPECT_TRUE(log.Contains("offer of 5000 refused"));
}

// Walking in and out of a stand in each of its states: the interface's buttons while inside, then after.
TEST_F(BaseHandlerTest, ThePlayersButtonsFollowTheStandsState) {
    Start();
    GameObject& player = Player(Vec3(-30.0f, 0.0f, 0.0f));
    struct Case {
        const char* state;
        std::function<void()> prepare;
        std::vector<std::string> inside;
    };
    const Case cases[] = {
        {"empty", [] {}, {"carBuyBtn"}},
        {"for sale",
         [&] { ForSale(*stand, Bike("Sedan", 10000), 11000); },
         {"updateCarPriceBtn", "carRotateBtn"}},
        {"offer pending",
         [&] {
             ForSale(*stand, Bike("Sedan", 10000), 11000);
             stand->SetOfferedPrice(10000);
         },
         {"offerAcceptBtn"}},
        // Left with the pricing panel open: the change-price button prices it.
        {"placed, not priced", [&] { Stock(*stand, Bike("Sedan", 10000)); }, {"updateCarPriceBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Entering hides this button and leaving brings it back; it has to be visible at the start
        // for both to show.
        GUIManage::SetShown(ui->basesBtn, true);
        c.prepare();
        Enters(*stand, player);
        EXPECT_EQ(ui->currentBase.Get(), stand);
        EXPECT_EQ(ShownButtons(), c.inside);
        Leaves(*stand, player);
        EXPECT_EQ(ui->currentBase.Get(), nullptr);
        EXPECT_EQ(ShownButtons(), std::vector<std::string>{"basesBtn"});
        // Empties the stand for the next case, whose prepare step expects no bike or offer from
        // the last one.
        stand->ResetValues();
    }
    // On entering, the asking price is copied into the interface's change-price field.
    ForSale(*stand, Bike("Sedan", 10000), 12345);
    Enters(*stand, player);
    EXPECT_EQ(Find("UI/updateCarPrice").GetComponent<engine::RichText>()->text, "12345");
}

TEST_F(BaseHandlerTest, AfterASaleThePlayerStillInsideSeesTheBuyButton) {
    Start();
    ForSale(*stand, Bike("Sedan", 10000), 11000);
    stand->SetOfferedPrice(10500);
    // Half a metre from A's centre and so inside its volume; this time the physics reports the
    // contact during the frames that follow.
    GameObject& player = Player(Vec3(10.0f, 0.0f, 0.5f));
    StepFrames(2);
    ASSERT_EQ(ui->currentBase.Get(), stand) << "the physics reported the player entering";
    ASSERT_EQ(ShownButtons(), std::vector<std::string>{"offerAcceptBtn"});

    // The player has not moved, so no new contact comes: the sale itself has to swap the answer
    // buttons for the buy button.
    stand->AcceptOfferedPrice();
    StepFrames(2);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"carBuyBtn"});
    EXPECT_EQ(ui->currentBase.Get(), stand);

    player.GetTransform().SetPosition(Vec3(-30.0f, 0.0f, 0.0f));
    StepFrames(2);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"basesBtn"});
    EXPECT_EQ(ui->currentBase.Get(), nullptr);
}

TEST_F(BaseHandlerTest, AfterATheftThePlayerStillInsideGetsTheEmptyStandsButtonsToo) {
    Start();
    ForSale(*stand, Bike("Sedan", 10000), 11000);
    Player(Vec3(10.0f, 0.0f, 0.5f));
    StepFrames(2);
    ASSERT_EQ(ShownButtons(), (std::vector<std::string>{"updateCarPriceBtn", "carRotateBtn"}));
    stand->CarTheft();
    StepFrames(2);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"carBuyBtn"})
        << "a change-price button on an empty stand would price nothing for sale";
}

TEST_F(BaseHandlerTest, AnOfferMadeWhileThePlayerStandsThereBringsTheAnswerButtonsAtOnce) {
    Start();
    ForSale(*stand, Bike("Sedan", 10000), 11000);
    Player(Vec3(10.0f, 0.0f, 0.5f));
    StepFrames(2);
    ASSERT_EQ(ShownButtons(), (std::vector<std::string>{"updateCarPriceBtn", "carRotateBtn"}));
    stand->SetOfferedPrice(10500);
    // No frame is stepped before this check, so the buttons have to change within the offer call.
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"offerAcceptBtn"})
        << "the player would have to walk out and back in to answer";
    EXPECT_TRUE(Shown("UI/offerPlaced"));
}

TEST_F(BaseHandlerTest, ASaleAtAnotherStandLeavesThePlayersButtonsAlone) {
    BaseHandler& other = Stand("B", Vec3(20.0f, 0.0f, 0.0f));
    Start();
    ForSale(*stand, Bike("Here", 10000), 11000);
    ForSale(other, Bike("There", 10000), 11000);
    GameObject& player = Player(Vec3(-30.0f, 0.0f, 0.0f));
    Enters(*stand, player);
    // The sale at B completes inside the next call and empties B. Its refresh must first check
    // which stand the player is at, or A's buttons would turn into those of an empty stand.
    other.canAutoSale = true;
    other.SetOfferedPrice(10000);
    EXPECT_FALSE(other.isHadCarForSale);
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"updateCarPriceBtn", "carRotateBtn"}));
    EXPECT_EQ(ui->currentBase.Get(), stand);
}

TEST_F(BaseHandlerTest, ARestoredStandShowsItsPriceAndOfferBeforeItsFirstFrame) {
    // As the save restores it, before the first frame.
    stand->carReference = Bike("Sedan", 10000);
    stand->placedCar = &GetWorld().CreateObject("RestoredModel");
    registry->purchasedCars = {stand->carReference};
    stand->isHadCarForSale = true;
    stand->salePrice = 11000;
    stand->isPriceOffered = true;
    stand->offeredPrice = 9000;
    // Just the fields were restored, with no call to put up the bike or place the offer. The first
    // frame has to build labels, signs and colours from them, and 9000 against a value of 10000 is
    // red again.
    Start();
    EXPECT_TRUE(Shown("A/priceTitle"));
    EXPECT_EQ(Label("A/sellPrice").text, "11000");
    EXPECT_EQ(Label("A/sellPrice").color, YELLOW);
    EXPECT_TRUE(Shown("A/offeredTitle"));
    EXPECT_TRUE(Shown("A/offeredSign"));
    EXPECT_EQ(Label("A/offerPrice").text, "9000");
    EXPECT_EQ(Label("A/offerPrice").color, engine::Color::Red());
}

} // namespace
