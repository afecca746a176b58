/*
 * Exercises AIController as a showroom customer: the draw of its type at opening, the choice of a
 * stand, the thinking time, the offer and the wait before the next visit. Some tests let the world
 * run and watch the whole visit, others put controller and stand into a given state by hand and
 * ask for one decision. Random outcomes are checked as shares over many draws, with tolerances
 * wide enough for chance. Controller, stand and GameManager hold linked state, so most tests check
 * more than one side.
 */
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/game/visitors/VisitorTestWorld.h"

#include <map>
#include <set>

namespace {

using engine::Vec3;

// Each name serves both as the name of a child object and as the controller field bound to it, so
// the helpers below depend on the two being equal.
const char* const SIGNS[] = {"happy", "happy1", "sad", "expensive", "irritated"};

// Its reaction signs as hidden children, bound by path.
std::string SignChildren() {
    std::string list = "[";
    for (const char* sign : SIGNS) {
        // The list starts as a single bracket, so a size above 1 means a sign is already in it and
        // a comma is due.
        list += std::string(list.size() > 1 ? ", " : "") + R"({"name": ")" + sign + R"(", "active": false})";
    }
    return list + "]";
}
// Every entry begins with a comma, so the result can follow other fields directly. For visitor "A"
// the first one reads , "happy": "A/happy".
std::string SignFields(const std::string& visitor) {
    std::string fields;
    for (const char* sign : SIGNS) {
        fields += std::string(R"(, ")") + sign + R"(": ")" + visitor + "/" + sign + R"(")";
    }
    return fields;
}

class AIControllerCustomerTest : public VisitorTestWorld {
protected:
    AIControllerCustomerTest() {
        Floor();
        Registry();
    }

    // A customer (authored patrolling: only a passer-by starts on patrol by itself) with an agent, walking
    // between two waypoints along x = -10 .. 10 at z = start.z.
    AIController& Customer(const std::string& name, const Vec3& start, bool withAgent = true,
                           const std::string& fields = "", const std::string& type = "Customer") {
        const std::string route = Route({{-10, 0, start.z}, {10, 0, start.z}});
        // The caller's fields come last, after the route and the sign bindings, and like those
        // they must begin with a comma.
        return Visitor(name, start,
                       R"(, "aiType": ")" + type + R"(", "state": "Patrol", "waypoints": )" + route +
                           SignFields(name) + fields,
                       withAgent, SignChildren());
    }
    // Reads and clears: a sign that is showing is hidden again, so the next call reports what
    // appeared since. Several signs are joined with "+", so a match with one name also proves that
    // no other was showing.
    std::string ShownSign(const AIController& customer) {
        std::string shown;
        for (const char* sign : SIGNS) {
            engine::GameObject* object = GetWorld().FindByPath(customer.GetGameObject().Name() + "/" + sign);
            if (object->ActiveSelf()) {
                shown += (shown.empty() ? "" : "+") + std::string(sign);
                object->SetActive(false);
            }
        }
        return shown;
    }

    // One decision of a customer thinking at stand, made at once: its thinking time is already spent.
    void DecideNow(AIController& customer, BaseHandler& stand) {
        // Sets up both sides of a visit, as the stand and the customer each refer to the other.
        // The customer needs no walk, because state, stand and stopping point are all given here.
        customer.state = AIStates::MakeDecision;
        stand.SetCustomer(&customer);
        customer.SetBaseReference(&stand);
        customer.buyingPosition = stand.stoppingPosition;
        customer.decision = false;
        // With the clock already at its limit, the call below decides at once instead of adding up
        // frames.
        customer.decisionTimer = customer.timeToTakeDecision;
        customer.TakeTimeForDecision();
    }
    // Puts a vehicle back on the stand with no offer pending.
    static void Restock(BaseHandler& stand, int32_t price) {
        // The loops that use this leave offers unanswered, so the marks of the last one are
        // cleared before the stand is filled again.
        stand.isPriceOffered = false;
        stand.offeredPrice = 0;
        stand.SetCarPlaced(price);
    }
    GameManager& Gm() { return *GameManager::Instance; }
};

TEST_F(AIControllerCustomerTest, OpeningMakesAboutOneVisitorInTwentyTheOneThief) {
    constexpr int OPENINGS = 4000;
    // Starts as Normal, the type that closing gives back, so every round of the loop begins from
    // the same state.
    AIController& visitor = Customer("Visitor", {0, 0, 0}, false, "", "Normal");
    StepFrames(1);
    int thieves = 0;
    for (int i = 0; i < OPENINGS; ++i) {
        OpenShowroom(true);
        ASSERT_TRUE(visitor.type == AIType::Thief || visitor.type == AIType::Customer);
        thieves += visitor.type == AIType::Thief;
        EXPECT_EQ(Gm().ThiefCount(), visitor.type == AIType::Thief ? 1 : 0);
        OpenShowroom(false);
        EXPECT_EQ(visitor.type, AIType::Normal);
        EXPECT_EQ(Gm().ThiefCount(), 0);
    }
    // 5 %, within four standard deviations (0.0034 each) over 4000 openings.
    EXPECT_NEAR(thieves / double(OPENINGS), 0.05, 0.014);
}

TEST_F(AIControllerCustomerTest, NeverMoreThanOneThiefAndClosingTurnsEveryoneButTheGuardBack) {
    constexpr int VISITORS = 40;
    const std::string detection = R"([{"name": "Detection", "active": false}])";
    std::vector<AIController*> visitors;
    for (int i = 0; i < VISITORS; ++i) {
        const std::string name = "V" + std::to_string(i);
        // Spreads the visitors over a grid eight wide: number 13 stands at x = 5, z = 1, since 13
        // / 8 is cut to 1.
        visitors.push_back(&Visitor(name, {float(i % 8), 0, float(i / 8)},
                                    R"(, "detectionCollider": ")" + name + R"(/Detection")", false,
                                    detection));
    }
    AIController& guard =
        Visitor("Guard", {20, 0, 20}, R"(, "aiType": "Guard", "detectionCollider": "Guard/Detection")", true,
                detection);
    StepFrames(1);
    ASSERT_TRUE(guard.detectionCollider->ActiveSelf());
    int openingsWithAThief = 0;
    for (int opening = 0; opening < 20; ++opening) {
        OpenShowroom(true);
        int thieves = 0;
        for (AIController* v : visitors) {
            thieves += v->type == AIType::Thief;
            EXPECT_TRUE(v->type == AIType::Thief || v->type == AIType::Customer);
            // A second thief drawn becomes a customer and keeps its volume on until closing.
            if (v->type == AIType::Thief) {
                EXPECT_TRUE(v->detectionCollider->ActiveSelf());
            }
        }
        EXPECT_LE(thieves, 1);
        EXPECT_EQ(Gm().ThiefCount(), thieves);
        // Adds 0 or 1 per opening as long as the limit above holds, so the sum counts openings and
        // not visitors.
        openingsWithAThief += thieves;
        OpenShowroom(false);
        for (AIController* v : visitors) {
            EXPECT_EQ(v->type, AIType::Normal);
            EXPECT_FALSE(v->detectionCollider->ActiveSelf());
        }
        EXPECT_EQ(Gm().ThiefCount(), 0);
        EXPECT_EQ(guard.type, AIType::Guard);
        EXPECT_TRUE(guard.detectionCollider->ActiveSelf());
    }
    // At 5 % each, forty visitors all miss with a chance of 0.95^40, about 0.13. Some 17 of the 20
    // openings should therefore have a thief, which leaves a wide margin above 5.
    EXPECT_GT(openingsWithAThief, 5) << "a thief shows up in most openings of forty visitors";
}

TEST_F(AIControllerCustomerTest, OpeningTwiceDoesNotLeaveAFormerThiefOnTheList) {
    AIController& visitor = Customer("Visitor", {0, 0, 0}, false, "", "Normal");
    StepFrames(1);
    // No closing comes between these openings, so a thief from one draw has to leave the list when
    // the next makes it a customer. At 5 % a draw, 300 openings give about 15 thieves to try this
    // on.
    for (int i = 0; i < 300; ++i) {
        OpenShowroom(true);
        EXPECT_EQ(Gm().ThiefCount(), visitor.type == AIType::Thief ? 1 : 0);
    }
}

// One kind of vehicle with the shares expected from MakeDecision: interest belongs to question 1,
// askingPrice to question 2.
struct DecisionCase {
    const char* vehicle;
    bool isUsedCar;
    bool isMaintained;
    double interest;
    double askingPrice;
};

TEST_F(AIControllerCustomerTest, InterestAndPayingTheAskingPriceDependOnTheVehicle) {
    constexpr int DRAWS = 20000;
    const DecisionCase cases[] = {
        {"new", false, false, 0.70, 0.25},
        {"used and maintained", true, true, 0.85, 0.40},
        {"used, not maintained", true, false, 0.50, 0.15},
        // Maintenance only counts for used vehicles.
        {"new, maintained", false, true, 0.70, 0.25},
    };
    AIController& customer = Customer("Customer", {0, 0, -5});
    StepFrames(1);
    // Has to run before a stand is set below, as it checks that without one the answer is no.
    EXPECT_FALSE(customer.MakeDecision(1)) << "no stand";
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.vehicle);
        BaseHandler& stand =
            Stand(std::string("Stand") + (c.isUsedCar ? "U" : "N") + (c.isMaintained ? "M" : ""), {0, 0, 10},
                  1000, c.isUsedCar, c.isMaintained);
        customer.SetBaseReference(&stand);
        int interested = 0;
        int paying = 0;
        for (int i = 0; i < DRAWS; ++i) {
            interested += customer.MakeDecision(1);
            paying += customer.MakeDecision(2);
            // Numbers on either side of the two known questions must give no, whatever the
            // vehicle.
            EXPECT_FALSE(customer.MakeDecision(0));
            EXPECT_FALSE(customer.MakeDecision(3));
        }
        // Four standard deviations of a share over 20000 draws stay within 0.015.
        EXPECT_NEAR(interested / double(DRAWS), c.interest, 0.015);
        EXPECT_NEAR(paying / double(DRAWS), c.askingPrice, 0.015);
    }
}

TEST_F(AIControllerCustomerTest, AnInterestedCustomerOffersTheAskingPriceOrTakesOffFiveToSixtyPerCent) {
    constexpr int VISITS = 6000;
    AIController& customer = Customer("Customer", {0, 0, -5});
    BaseHandler& stand = Stand("Stand", {0, 0, 10}, 999);
    StepFrames(1);
    int declined = 0;
    int asking = 0;
    std::map<int32_t, int> discounted;
    std::map<std::string, int> signs;
    for (int i = 0; i < VISITS; ++i) {
        // Needed on each round, or an offer left from the visit before would make a declined one
        // look like an offer.
        Restock(stand, 999);
        customer.isOfferPlaced = false;
        DecideNow(customer, stand);
        EXPECT_EQ(customer.state, AIStates::Patrol);
        EXPECT_FALSE(customer.buyingPosition);
        EXPECT_TRUE(customer.isJustVisited);
        const std::string sign = ShownSign(customer);
        ++signs[sign];
        // No interest: the customer drops the stand, the stand is free again, and one of the two
        // unhappy signs shows. The remaining checks in the loop apply to offers.
        if (!stand.isPriceOffered) {
            ++declined;
            EXPECT_FALSE(customer.baseHandler);
            EXPECT_FALSE(stand.isAssigned);
            EXPECT_TRUE(sign == "sad" || sign == "expensive") << sign;
            continue;
        }
        EXPECT_EQ(stand.offeredPrice, customer.offeredPrice);
        EXPECT_TRUE(customer.isOfferPlaced);
        EXPECT_TRUE(customer.baseHandler);
        EXPECT_TRUE(sign == "happy" || sign == "happy1") << sign;
        if (stand.offeredPrice == 999) {
            ++asking;
        } else {
            // Keyed by the price offered, so the number of keys later shows how many different
            // discounts occurred.
            ++discounted[stand.offeredPrice];
        }
    }
    // Shares of the asking price are taken from the interested visits alone, because a declined
    // visit never gets as far as a price.
    const int interested = VISITS - declined;
    EXPECT_NEAR(interested / double(VISITS), 0.70, 0.025);
    EXPECT_NEAR(asking / double(interested), 0.25, 0.03);
    // 999 less 5 % is 950 (49.95 truncated), ... less 60 % is 400 (599.4 truncated).
    std::set<int32_t> expected;
    for (int32_t p : GameSettingsData::PERCENTAGES) {
        // Integer division cuts the discount, not the price: 15 % of 999 is 14985 / 100 = 149,
        // which leaves 850.
        expected.insert(999 - 999 * p / 100);
    }
    std::set<int32_t> offered;
    for (const auto& [price, count] : discounted) {
        offered.insert(price);
        // Twelve equally likely discounts among about 3150 offers: about 262 each.
        EXPECT_NEAR(count, (interested - asking) / 12.0, 75.0) << price;
    }
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(expected.count(950));
    for (const char* pair : {"sad", "expensive", "happy", "happy1"}) {
        // About 1800 visits decline and 4200 offer, so a sign should appear some 900 or 2100
        // times. The limit of 600 catches a sign that is hardly ever drawn.
        EXPECT_GT(signs[pair], VISITS / 10) << pair << ": each sign of a pair shows about half the time";
    }
}

TEST_F(AIControllerCustomerTest, AThousandTakesOffFifteenPerCentAsEightHundredAndFifty) {
    AIController& customer = Customer("Customer", {0, 0, -5});
    BaseHandler& stand = Stand("Stand", {0, 0, 10}, 1000);
    StepFrames(1);
    std::set<int32_t> offers;
    for (int i = 0; i < 2000; ++i) {
        Restock(stand, 1000);
        DecideNow(customer, stand);
        if (stand.isPriceOffered) {
            offers.insert(stand.offeredPrice);
        }
    }
    EXPECT_TRUE(offers.count(850));
    EXPECT_TRUE(offers.count(1000));
    // Twelve discounts and the asking price itself. Some 1050 of the 2000 visits should end in a
    // discount, about 87 for each, so a missing one is not down to chance.
    EXPECT_EQ(offers.size(), 13u);
}

TEST_F(AIControllerCustomerTest, AStandThatLostItsVehicleMakesAnInterestedCustomerIrritated) {
    AIController& customer = Customer("Customer", {0, 0, -5});
    BaseHandler& stand = Stand("Stand", {0, 0, 10});
    StepFrames(1);
    // The stand keeps everything else, so the customer arrives as usual and finds just the vehicle
    // gone.
    stand.isHadCarForSale = false;
    int irritated = 0;
    for (int i = 0; i < 200; ++i) {
        DecideNow(customer, stand);
        const std::string sign = ShownSign(customer);
        EXPECT_FALSE(customer.baseHandler);
        EXPECT_FALSE(customer.isOfferPlaced);
        EXPECT_FALSE(stand.isPriceOffered);
        irritated += sign == "irritated";
        EXPECT_TRUE(sign == "irritated" || sign == "sad" || sign == "expensive") << sign;
    }
    // The share equals the interest in a new vehicle: those not interested leave with their usual
    // signs, and the empty stand matters to the others.
    EXPECT_NEAR(irritated / 200.0, 0.7, 0.12);
}

TEST_F(AIControllerCustomerTest, WithAutomaticSaleTheOfferIsSettledWithinTheDecision) {
    AIController& customer = Customer("Customer", {0, 0, -5});
    BaseHandler& stand = Stand("Stand", {0, 0, 10}, 1000);
    StepFrames(1);
    const Decimal cashBefore = Settings().Cash();
    // A visit can end without interest, so it is repeated until the vehicle is sold. The check on
    // isHadCarForSale stops the loop at the first sale, before another decision could disturb the
    // state examined below.
    for (int i = 0; i < 50 && stand.isHadCarForSale; ++i) {
        stand.canAutoSale = true;
        DecideNow(customer, stand);
    }
    ASSERT_FALSE(stand.isHadCarForSale) << "no offer in fifty interested-or-not visits";
    EXPECT_FALSE(stand.isPriceOffered);
    EXPECT_FALSE(customer.isOfferPlaced);
    EXPECT_FALSE(customer.baseHandler);
    EXPECT_EQ(customer.offeredPrice, 0);
    EXPECT_TRUE(customer.isJustVisited);
    // The exact gain depends on the discount drawn, anywhere from 400 to 1000, so the test asks
    // for an increase and no more.
    EXPECT_GT(Settings().Cash(), cashBefore);
    EXPECT_EQ(customer.state, AIStates::Patrol);
}

// Reserve, walk, think 5 s, decide; a declined visit or an answered offer keeps the customer out of the
// market for 60 s, then it reserves again.
TEST_F(AIControllerCustomerTest, ACustomerReservesWalksThinksFiveSecondsAndOffers) {
    BaseHandler& stand = Stand("Stand", {0, 0, 6});
    AIController& customer = Customer("Customer", {-8, 0, 0});
    // Sets the flag directly, because OpenShowroom would draw the type anew and could turn the
    // customer into a thief.
    GameManager::IsShowroomOpen = true;
    bool offered = false;
    // Three visits in ten end without interest, so one visit is not enough to see an offer. A
    // declined visit still runs through the waiting checks at the end of the loop.
    for (int visit = 0; visit < 4 && !offered; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(StepUntil([&] { return stand.isAssigned; }, 61.0));
        EXPECT_EQ(stand.customer.Get(), &customer);
        EXPECT_EQ(customer.buyingPosition, stand.stoppingPosition);

        ASSERT_TRUE(StepUntil([&] { return customer.state == AIStates::MakeDecision; }, 20.0));
        EXPECT_LT(glm::distance(PositionOf(customer), stand.stoppingPosition->GetTransform().Position()),
                  0.32f);
        EXPECT_EQ(customer.baseHandler.Get(), &stand) << "the stand told it on arrival";
        EXPECT_EQ(customer.rotateTowards.Get(), &stand.GetGameObject());
        // These frames are part of the thinking time, so they are kept and counted into the five
        // seconds measured below.
        const int thinkingFrames = StepSeconds(0.1);
        EXPECT_EQ(customer.agent->avoidancePriority, 20);
        EXPECT_EQ(customer.anim->CurrentStateName(), "Think");
        const Vec3 toStand = glm::normalize(PositionOf(stand) - PositionOf(customer));
        // A dot product of 0.99 allows about 8 degrees between the way the customer faces and the
        // direction of the stand.
        EXPECT_GT(glm::dot(customer.GetTransform().Forward(), glm::vec3(toStand.x, 0, toStand.z)), 0.99f);

        int frames = thinkingFrames;
        // The limit on frames ends the loop if the customer never decides; the time check after it
        // then fails instead of the test hanging.
        while (customer.state == AIStates::MakeDecision && frames < 1000) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_NEAR(frames * FrameTime(), 5.0, 0.05);
        // While it thought, the priority was fixed at 20; walking again, it must lie somewhere
        // from 55 to 84.
        EXPECT_GE(customer.agent->avoidancePriority, 55);
        EXPECT_LE(customer.agent->avoidancePriority, 84);
        EXPECT_TRUE(customer.isJustVisited);
        EXPECT_FALSE(customer.buyingPosition);
        offered = stand.isPriceOffered;
        if (offered) {
            EXPECT_EQ(stand.offeredPrice, customer.offeredPrice);
            EXPECT_TRUE(customer.isOfferPlaced);
            // Out of the market until the player answers...
            StepSeconds(90.0);
            // Ninety seconds is longer than the 60 s wait, so still being out of the market shows
            // that the wait does not run while an offer is open.
            EXPECT_TRUE(customer.isJustVisited);
            stand.RejectOfferedPrice();
        }
        // ...and for 60 s after, or after a declined visit.
        EXPECT_FALSE(customer.isOfferPlaced);
        // Together with the second below this brackets the 60 s: still out at 59.5, back at 60.5.
        StepSeconds(59.5);
        EXPECT_TRUE(customer.isJustVisited);
        EXPECT_FALSE(stand.isAssigned);
        StepSeconds(1.0);
        EXPECT_FALSE(customer.isJustVisited);
        // The clock must be back at zero as well, or the next visit would be decided on arrival.
        EXPECT_FALSE(customer.decision);
        EXPECT_EQ(customer.decisionTimer, 0.0f);
    }
    EXPECT_TRUE(offered) << "four visits without an offer";
    EXPECT_TRUE(StepUntil([&] { return stand.isAssigned; }, 1.0)) << "back in the market";
}

TEST_F(AIControllerCustomerTest, TwoCustomersNeverHeadForTheSameStand) {
    BaseHandler& first = Stand("First", {-3, 0, 6});
    AIController& a = Customer("A", {-8, 0, 0});
    AIController& b = Customer("B", {8, 0, 1});
    GameManager::IsShowroomOpen = true;
    StepFrames(2);
    EXPECT_TRUE(first.isAssigned);
    // The two must differ, so exactly one customer holds the single stand and the other goes on
    // without a target.
    EXPECT_NE(bool(a.buyingPosition), bool(b.buyingPosition));
    // Placed once the first stand is taken, so whichever customer was left over has to be the one
    // that reserves it.
    BaseHandler& second = Stand("Second", {3, 0, 6});
    StepFrames(2);
    ASSERT_TRUE(a.buyingPosition && b.buyingPosition);
    EXPECT_NE(a.buyingPosition, b.buyingPosition);
    EXPECT_TRUE(second.isAssigned);
}

TEST_F(AIControllerCustomerTest, ACustomerPicksOnlyAStandWithinItsReach) {
    BaseHandler& stand = Stand("Stand", {0, 0, 20});
    AIController& customer = Customer("Customer", {0, 0, 0}, true, R"(, "carBaseDistance": 10)");
    GameManager::IsShowroomOpen = true;
    StepFrames(3);
    EXPECT_FALSE(stand.isAssigned);
    // The distance is recorded even though it exceeds the reach of 10, which shows that the stand
    // was considered and turned down.
    EXPECT_NEAR(customer.distance, 18.0f, 0.5f);
}

TEST_F(AIControllerCustomerTest, AVisitorWithoutAnAgentNeverChoosesAStand) {
    BaseHandler& stand = Stand("Stand", {0, 0, 4});
    AIController& customer = Customer("Customer", {-8, 0, 0}, false);
    GameManager::IsShowroomOpen = true;
    StepSeconds(10.0);
    EXPECT_FALSE(stand.isAssigned);
    EXPECT_FALSE(customer.buyingPosition);
    EXPECT_EQ(customer.state, AIStates::Patrol);
    // Rules out a visitor that chose no stand merely because it stood still.
    EXPECT_GT(Flat(PositionOf(customer), {-8, 0, 0}), 1.0f) << "it walked";
}

TEST_F(AIControllerCustomerTest, AClosedShowroomSendsReservedCustomersAlongTheirRoutes) {
    BaseHandler& stand = Stand("Stand", {0, 0, 6});
    AIController& customer = Customer("Customer", {-8, 0, 0});
    GameManager::IsShowroomOpen = true;
    StepFrames(2);
    ASSERT_TRUE(customer.buyingPosition);
    OpenShowroom(false);
    EXPECT_EQ(customer.type, AIType::Normal);
    // The type changes at once while the target stays, so it has to be the type that keeps the
    // customer from stopping at the stand.
    EXPECT_TRUE(customer.buyingPosition) << "closing leaves the choice as it is";
    StepSeconds(6.0);
    EXPECT_EQ(customer.state, AIStates::Patrol) << "a passer-by does not stop to think";
    EXPECT_NE(customer.currentWaypointIndex, 0);
    // Closing does not free the stand; that is left to the next opening.
    EXPECT_TRUE(stand.isAssigned);
}

// Thinking on into a closed showroom would end in an offer, or with automatic sale a sale, while it is shut.
TEST_F(AIControllerCustomerTest, ACustomerThinkingWhenTheShowroomClosesWalksOffWithoutAnOffer) {
    BaseHandler& stand = Stand("Stand", {0, 0, 6});
    stand.canAutoSale = true;
    AIController& customer = Customer("Customer", {-8, 0, 0});
    OpenShowroom(true);
    // Waits for the stand as well as the state, since the clock does not run before the customer
    // knows its stand.
    ASSERT_TRUE(
        StepUntil([&] { return customer.state == AIStates::MakeDecision && customer.baseHandler; }, 30.0));
    StepSeconds(2.0);
    OpenShowroom(false);
    EXPECT_EQ(customer.state, AIStates::Patrol);
    EXPECT_FALSE(customer.baseHandler);
    // Two of the five seconds were spent before closing, so ten more would be ample for a clock
    // still running to reach an offer.
    StepSeconds(10.0);
    EXPECT_FALSE(stand.isPriceOffered);
    EXPECT_TRUE(stand.isHadCarForSale) << "sold in a closed showroom";
    EXPECT_EQ(customer.state, AIStates::Patrol);
}

// Opening frees every stand; a customer holding on to its earlier choice would share the stand with the
// next one reserving it.
TEST_F(AIControllerCustomerTest, ReopeningLetsGoOfAStandChosenBefore) {
    BaseHandler& stand = Stand("Stand", {0, 0, 6});
    AIController& customer = Customer("Customer", {-8, 0, 0});
    GameManager::IsShowroomOpen = true;
    StepFrames(2);
    ASSERT_EQ(stand.customer.Get(), &customer);
    OpenShowroom(false);
    OpenShowroom(true);
    // Opening draws the type again, and a thief reserves no stand, so the checks below would not
    // apply.
    if (customer.type != AIType::Customer) {
        GTEST_SKIP() << "the draw made a thief";
    }
    EXPECT_FALSE(customer.buyingPosition);
    EXPECT_FALSE(stand.isAssigned);
    StepFrames(2);
    EXPECT_TRUE(stand.isAssigned);
    EXPECT_EQ(customer.buyingPosition, stand.stoppingPosition);
}

TEST_F(AIControllerCustomerTest, ARobbedStandReleasesItsThinkingCustomerWithTheTimeSpentKept) {
    BaseHandler& robbed = Stand("Robbed", {0, 0, 6});
    BaseHandler& next = Stand("Next", {10, 0, 6});
    AIController& customer = Customer("Customer", {-10, 0, -10}, false);
    StepFrames(1);
    // The visit is put together by hand for a customer without an agent, which would not choose a
    // stand by itself. Both references are set, as the theft has to reach the customer through the
    // stand.
    customer.state = AIStates::MakeDecision;
    customer.buyingPosition = robbed.stoppingPosition;
    robbed.SetCustomer(&customer);
    customer.SetBaseReference(&robbed);
    StepSeconds(3.0);
    robbed.CarTheft();
    EXPECT_EQ(customer.state, AIStates::Patrol);
    EXPECT_FALSE(customer.buyingPosition);
    EXPECT_FALSE(customer.baseHandler);
    EXPECT_NEAR(customer.decisionTimer, 3.0f, 0.03f);
    // A theft is not a finished visit, so the customer does not have to sit out the 60 s.
    EXPECT_FALSE(customer.isJustVisited);

    customer.state = AIStates::MakeDecision;
    customer.SetBaseReference(&next);
    // The 3 s spent at the robbed stand count: 3 + 1.9 = 4.9 is still too early, and 0.2 more
    // takes it past 5.
    EXPECT_FALSE(StepUntil([&] { return customer.decision; }, 1.9));
    EXPECT_TRUE(StepUntil([&] { return customer.decision; }, 0.2)) << "decides once 5 s are spent in all";
}

// Nobody can answer an offer on a vehicle that was stolen: the customer treats it as answered.
TEST_F(AIControllerCustomerTest, ACustomerWhoseOfferWasStolenComesBackAfterSixtySeconds) {
    AIController& customer = Customer("Customer", {-10, 0, -10}, false);
    BaseHandler& stand = Stand("Stand", {0, 0, 6}, 1000);
    StepFrames(1);
    // As the decision leaves them when the customer offers.
    customer.offeredPrice = 900;
    customer.isOfferPlaced = true;
    customer.isJustVisited = true;
    stand.SetCustomer(&customer);
    stand.SetOfferedPrice(900);
    // Time with the offer still open must not count towards the 60 s. If it did, the customer
    // would be back 30 s after the theft, well before the check at 59 s.
    StepSeconds(30.0);
    stand.CarTheft();
    EXPECT_FALSE(customer.isOfferPlaced);
    EXPECT_EQ(customer.offeredPrice, 0);
    StepSeconds(59.0);
    EXPECT_TRUE(customer.isJustVisited);
    StepSeconds(1.5);
    EXPECT_FALSE(customer.isJustVisited);
}

TEST_F(AIControllerCustomerTest, AtAStoppingPointWithoutItsStandTheCustomerThinksWithoutAClock) {
    BaseHandler& stand = Stand("Stand", {0, 0, 20});
    AIController& stranger = Customer("Stranger", {-10, 0, -10}, false);
    AIController& reserved = Customer("Reserved", {10, 0, -10}, false);
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    stranger.state = AIStates::MakeDecision;
    // Gives the customer the stopping point but never tells the stand, so the stand has no
    // reservation for it.
    stranger.buyingPosition = stand.stoppingPosition;
    // Twice the thinking time, so the zero on the timer shows a clock that never started and not a
    // slow one.
    StepSeconds(10.0);
    EXPECT_EQ(stranger.state, AIStates::MakeDecision);
    EXPECT_EQ(stranger.decisionTimer, 0.0f);

    // A stand that did reserve itself for the customer counts even if it never saw it arrive.
    reserved.state = AIStates::MakeDecision;
    // This call makes the stand reserve itself for the customer and returns its stopping point.
    // SetBaseReference is left out on purpose: the customer has to find the stand from the
    // reservation, within the single frame stepped next.
    reserved.buyingPosition = Gm().CarBuyingPosition(&reserved);
    StepFrames(1);
    EXPECT_EQ(reserved.baseHandler.Get(), &stand);
    EXPECT_TRUE(StepUntil([&] { return reserved.decision; }, 5.1));
}

} // namespace
