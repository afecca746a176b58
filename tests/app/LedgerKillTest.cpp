// The books and the cash are one commit: the real executable, killed outright (SIGKILL) at seeded moments
// right after a trade, always restarts with books whose last balance is the stored cash and whose entries
// are those of a moment the uninterrupted day passed through.
#include "tests/app/GameRun.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr int KILLS = 16;
// Kills within this many microseconds after a trade's state is printed land while its commit is written.
constexpr int COMMIT_WINDOW_MICROSECONDS = 4000;
constexpr uint32_t SEED = 21;

// Each step is a trade followed by the stored values.
std::vector<std::string> Steps() {
    return {
        "enter Showroom/Stands/Stand1\npress GUIManage.carBuyBtn\npress "
        "UI/BaseCarsPanel/Pages/Sedan/Entry0\n",
        "press GUIManage.input_CarSalePrice\ntype 3300\npress UI/PricingPanel/Confirm\n"
        "call Showroom/Stands/Stand1:BaseHandler SetOfferedPrice 3200\ncall GUIManage AcceptOfferedPrice\n",
        "call GUIManage GiveLoan\n",
        "leave Showroom/Stands/Stand1\nenter Showroom/Stands/Stand2\npress GUIManage.carBuyBtn\n"
        "press UI/BaseCarsPanel/Pages/Sedan/Entry1\n",
        "call GUIManage GiveLoan\n",
    };
}

std::string Day() {
    std::string day = "frames 5\nprefs\n";
    for (const std::string& step : Steps()) {
        day += step + "frames 1\nprefs\n";
    }
    return day + "wait 100000\n";
}

// The cash and the books of a printed store: "cash|entries", or empty when the line is no store.
std::string Moment(const std::string& line) {
    const Json prefs = Json::parse(line, nullptr, false);
    if (!prefs.is_object()) {
        return {};
    }
    const Json books = Json::parse(prefs.value("Ledger", std::string("{}")), nullptr, false);
    const Json entries = books.is_object() ? books.value("entries", Json::array()) : Json::array();
    return prefs.value("Cash", std::string("60000")) + "|" + entries.dump();
}

class LedgerKillTest : public ::testing::Test {
protected:
    std::string Log() const {
        std::ifstream in(dir_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    engine::TempFolder dir_{"ledger-kill"};
};

TEST_F(LedgerKillTest, AKillRightAfterATradeNeverLeavesTheCashAndTheBooksApart) {
    const int states = static_cast<int>(Steps().size()) + 1;
    std::set<std::string> passed;
    {
        GameRun game(dir_.Path(), Day());
        for (int i = 0; i < states; ++i) {
            passed.insert(Moment(game.Line()));
        }
    }
    ASSERT_EQ(passed.size(), static_cast<size_t>(states)) << "every step is a trade:\n" << Log();

    std::mt19937 random(SEED);
    for (int kill = 0; kill < KILLS; ++kill) {
        std::filesystem::remove_all(dir_ / "data");
        const int afterStates = std::uniform_int_distribution<int>(2, states)(random);
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, COMMIT_WINDOW_MICROSECONDS)(random));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after state " + std::to_string(afterStates));
        {
            GameRun game(dir_.Path(), Day());
            for (int i = 0; i < afterStates; ++i) {
                game.Line();
            }
            std::this_thread::sleep_for(delay);
            const int status = game.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << Log();
        }
        GameRun restart(dir_.Path(), "frames 2\nprefs\nquit\n");
        const std::string moment = Moment(restart.Line());
        const int status = restart.Reap();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
        EXPECT_TRUE(passed.contains(moment)) << "cash and books of no moment of the day: " << moment;
    }
}

} // namespace
