// Runs the real executable on the shipped dealership, kills it outright right after a purchase, and starts
// it again on the same data folder: the cash paid and the bike bought are both there, or neither is; a gold
// pack paid for in the sandbox store is granted exactly once, or was never paid for.
#include "tests/app/GameRun.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::json;

class CrashRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("crash-restart-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static Json Parsed(const std::string& line) {
        Json value = Json::parse(line, nullptr, false);
        EXPECT_FALSE(value.is_discarded()) << "not a JSON line: " << line;
        return value;
    }
    static long long CashOf(const Json& prefs) {
        // The starting cash until the first trade stores a balance.
        return prefs.contains("Cash") ? std::stoll(prefs["Cash"].get<std::string>()) : 60000;
    }
    std::string Log() const {
        std::ifstream in(dir_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};

// Each purchase is made by script and the game killed as soon as it shows the payment, while the commit may
// still be on its way: the next run holds the bike (its record in the list and its model where it was put)
// with the cash paid for it, or neither.
TEST_F(CrashRestartTest, AGameKilledRightAfterAPurchaseComesBackWithTheCashAndTheBikeInAgreement) {
    struct Purchase {
        std::string name;
        std::string steps;
        // The registry's list that holds the bike, and the object that shows it.
        std::string list;
        std::string holder;
        std::string holderField;
    };
    const std::vector<Purchase> purchases{
        {"a ride at the computer",
         "enter Showroom/Office/ComputerDesk/UseArea\npress UI/Actions/ComputerBtn\n"
         "press UI/Computer/Pages/Sedan/Entry0\n",
         "playerCars", "GameManager", "currentPlayerCar"},
        {"a bike for a stand",
         "enter Showroom/Stands/Stand1\npress GUIManage.carBuyBtn\npress "
         "UI/BaseCarsPanel/Pages/Sedan/Entry0\n",
         "purchasedCars", "Showroom/Stands/Stand1:BaseHandler", "placedCar"},
    };
    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(purchase.name);
        std::filesystem::remove_all(dir_ / "data");
        Json before;
        Json after;
        {
            GameRun game(dir_, "frames 5\nprefs\n" + purchase.steps + "prefs\nwait 100000\n");
            before = Parsed(game.Line());
            after = Parsed(game.Line());
            const int status = game.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended by itself:\n"
                                                                            << Log();
        }
        ASSERT_GT(CashOf(before), 0) << Log();
        ASSERT_LT(CashOf(after), CashOf(before)) << "nothing was bought:\n" << Log();

        GameRun game(dir_, "frames 2\nprefs\ndump GameManager\ndump " + purchase.holder + "\nquit\n");
        const Json prefs = Parsed(game.Line());
        const Json registry = Parsed(game.Line());
        const Json holder = Parsed(game.Line());
        const int status = game.Reap();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();

        const Json& bikes = registry[purchase.list];
        if (CashOf(prefs) == CashOf(before)) {
            // Killed before the commit landed: the purchase never happened.
            EXPECT_TRUE(bikes.empty()) << "a bike came back that was never paid for";
            EXPECT_TRUE(holder[purchase.holderField].is_null()) << holder[purchase.holderField];
            continue;
        }
        EXPECT_EQ(CashOf(prefs), CashOf(after)) << "the store holds neither balance";
        ASSERT_EQ(bikes.size(), 1u) << "cash was paid for a bike the save does not hold";
        EXPECT_EQ(CashOf(before) - CashOf(after), bikes[0]["carPrice"].get<long long>());
        EXPECT_TRUE(holder[purchase.holderField].is_string()) << holder[purchase.holderField];
    }
}

// A run ends between the store's payment and the grant: killed in the frame the sheet's Buy is pressed, and
// (for certain) a run that completes the sheet and quits before the next frame could hear of it. After the
// restart opens the computer, the pack's gold is there once and the store holds no purchase left to grant,
// or the payment never landed and nothing was bought.
TEST_F(CrashRestartTest, AGoldPackPaidForWhenTheRunEndsIsGrantedOnceAfterTheRestart) {
    const std::string computer = "enter Showroom/Office/ComputerDesk/UseArea\npress UI/Actions/ComputerBtn\n";
    const std::string sheet =
        computer + "press UI/Computer/Tabs/Gold\npress UI/Computer/Pages/Gold/GoldPack6\nwait 1\n";
    const auto gold = [](const Json& prefs) { return prefs.value("Gold", 0); };
    const auto unfinished = [](const Json& prefs) { return prefs.contains("SandboxStoreUnfinished"); };
    struct Ending {
        std::string name;
        std::string steps;
        bool killed;
    };
    const std::vector<Ending> endings{
        {"killed after Buy", "press SandboxPurchaseDialog/Panel/Buy\nprefs\nwait 100000\n", true},
        {"quit before the grant", "call SandboxPurchaseDialog Complete\nprefs\nquit\n", false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        std::filesystem::remove_all(dir_ / "data");
        Json paid;
        {
            GameRun game(dir_, "frames 5\n" + sheet + ending.steps);
            paid = Parsed(game.Line());
            const int status = ending.killed ? game.Kill() : game.Reap();
            if (ending.killed) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended by itself:\n"
                                                                                << Log();
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
                ASSERT_TRUE(unfinished(paid) && gold(paid) == 0) << "paid and not yet granted:\n" << Log();
            }
        }
        ASSERT_TRUE(unfinished(paid) || gold(paid) == 150) << "nothing was paid for:\n" << Log();

        GameRun game(dir_, "frames 2\nprefs\n" + computer + "frames 3\nprefs\nquit\n");
        const Json restarted = Parsed(game.Line());
        const Json opened = Parsed(game.Line());
        const int status = game.Reap();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
        EXPECT_FALSE(unfinished(restarted) && gold(restarted) != 0)
            << "granted and still waiting to be granted";
        EXPECT_FALSE(unfinished(opened)) << "the computer's purchase handler takes what was left";
        EXPECT_TRUE(gold(opened) == 150 || (gold(opened) == 0 && !unfinished(restarted))) << gold(opened);
        if (!ending.killed) {
            EXPECT_EQ(gold(opened), 150) << "the payment landed, so the restart grants it";
        }
    }
}

} // namespace
