// Plays a scripted trading day on the real executable and kills it outright (SIGKILL) at seeded random
// moments, half of them anywhere in the day and half right after a trade, while its commit is on its way to
// the disk. Every restart on the killed run's data folder must show a state the uninterrupted day passed
// through: cash, gold, the registry's bike lists and what the stands hold, all from the same moment.
#include "engine/prefs/PreferenceStore.h"
#include "tests/app/GameRun.h"
#include "tests/support/StoreFiles.h"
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

// A kill and a restart take about half a second; this many keep the test near half a minute on two cores.
constexpr int KILLS = 40;
// After a trade's state is printed its commit is queued; kills within this many microseconds land while it
// is being written.
constexpr int COMMIT_WINDOW_MICROSECONDS = 4000;
constexpr uint32_t SEED = 20261225;

// One state: the stored values and the three objects that hold bikes, each printed on a line of its own.
constexpr const char* STATE = "prefs\ndump GameManager\ndump Showroom/Stands/Stand1:BaseHandler\n"
                              "dump Showroom/Stands/Stand2:BaseHandler\n";
constexpr int STATE_LINES = 4;

struct DayScript {
    std::string text;
    // The states it prints: the first, then one after each step.
    int states = 0;
};

// The day: every step is a trade, a pricing or a save moment, and is followed by the state it left.
DayScript Day() {
    const std::vector<std::string> steps{
        // A bike for the first stand, priced, offered for and sold.
        "enter Showroom/Stands/Stand1\npress GUIManage.carBuyBtn\npress "
        "UI/BaseCarsPanel/Pages/Sedan/Entry0\n",
        "press GUIManage.input_CarSalePrice\ntype 3300\npress UI/PricingPanel/Confirm\n",
        "call Showroom/Stands/Stand1:BaseHandler SetOfferedPrice 3200\ncall GUIManage AcceptOfferedPrice\n",
        "leave Showroom/Stands/Stand1\n",
        // A ride from the computer, and its delivery shot watched to the end (no prompt shows during it).
        "enter Showroom/Office/ComputerDesk/UseArea\npress UI/Actions/ComputerBtn\n"
        "press UI/Computer/Pages/Sedan/Entry0\nwait 3.5\n",
        // A bike for the second stand, sold on its own by auto sale.
        "enter Showroom/Stands/Stand2\npress GUIManage.carBuyBtn\npress "
        "UI/BaseCarsPanel/Pages/Sedan/Entry1\n",
        "press GUIManage.input_CarSalePrice\ntype 4000\npress UI/PricingPanel/Confirm\n",
        "call GUIManage AutoSaleToggle\n",
        "call Showroom/Stands/Stand2:BaseHandler SetOfferedPrice 3900\n",
        // A loan and a bike left on the first stand at the end of the day.
        "call GUIManage GiveLoan\n",
        "enter Showroom/Stands/Stand1\npress GUIManage.carBuyBtn\npress "
        "UI/BaseCarsPanel/Pages/Sedan/Entry0\n",
        "press GUIManage.input_CarSalePrice\ntype 3000\npress UI/PricingPanel/Confirm\n",
    };
    std::string day = "frames 5\n" + std::string(STATE);
    for (const std::string& step : steps) {
        day += step + "frames 1\n" + STATE;
    }
    // Alive until killed, as a player who keeps playing.
    return {day + "wait 100000\n", static_cast<int>(steps.size()) + 1};
}

Json Parsed(const std::string& line) {
    Json value = Json::parse(line, nullptr, false);
    return value.is_discarded() ? Json() : value;
}

// What a state is judged by: the money, the bike records and what each stand shows; fields that the game
// re-derives at every start (reservations, labels) are left out.
Json Normalised(const std::vector<std::string>& lines) {
    if (lines.size() != STATE_LINES) {
        return Json();
    }
    const Json prefs = Parsed(lines[0]);
    const Json registry = Parsed(lines[1]);
    Json state = {{"cash", prefs.value("Cash", std::string("60000"))}, {"gold", prefs.value("Gold", 0)}};
    for (const char* list : {"purchasedCars", "playerCars", "playerUsedCars"}) {
        Json names = Json::array();
        for (const Json& car : registry.value(list, Json::array())) {
            names.push_back(car.value("carName", std::string()) + "/" +
                            std::to_string(car.value("carPrice", 0)));
        }
        state[list] = names;
    }
    state["ride"] = !registry.value("currentPlayerCar", Json()).is_null();
    for (size_t i = 2; i < lines.size(); ++i) {
        const Json stand = Parsed(lines[i]);
        Json shown;
        for (const char* field :
             {"isHadCarForSale", "canAutoSale", "isPriceOffered", "salePrice", "offeredPrice"}) {
            shown[field] = stand.value(field, Json());
        }
        shown["bike"] = !stand.value("placedCar", Json()).is_null();
        state["stand" + std::to_string(i - 1)] = shown;
    }
    return state;
}

class TradingDayKillTest : public ::testing::Test {
protected:
    std::string Log() const {
        std::ifstream in(dir_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Lines(GameRun& game, int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back(game.Line());
        }
        return lines;
    }

    engine::TempFolder dir_{"trading-day-kill"};
};

TEST_F(TradingDayKillTest, EveryRestartAfterAKillShowsAStateTheUninterruptedDayPassedThrough) {
    const DayScript day = Day();
    // The uninterrupted day, and how long its trading takes.
    std::vector<Json> passed;
    double daySeconds = 0.0;
    {
        GameRun game(dir_.Path(), day.text);
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < day.states; ++i) {
            const std::vector<std::string> lines = Lines(game, STATE_LINES);
            if (lines[0].empty()) {
                break;
            }
            passed.push_back(Normalised(lines));
        }
        daySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    ASSERT_EQ(passed.size(), static_cast<size_t>(day.states)) << Log();
    // The day must really trade, or the test would prove nothing.
    ASSERT_NE(passed.front(), passed.back());
    ASSERT_NE(passed[1]["cash"], passed[0]["cash"]) << "the first purchase did not happen:\n" << Log();
    ASSERT_EQ(passed.back()["stand1"]["isHadCarForSale"], true) << Log();
    std::set<std::string> known;
    for (const Json& state : passed) {
        known.insert(state.dump());
    }

    std::mt19937 random(SEED);
    std::set<std::string> reached;
    for (int kill = 0; kill < KILLS; ++kill) {
        std::filesystem::remove_all(dir_ / "data");
        const bool atATrade = kill % 2 == 1;
        // Anywhere in the day, or within the commit window after a random trade's state was printed.
        const int afterStates = atATrade ? std::uniform_int_distribution<int>(2, day.states)(random) : 1;
        const auto delay = std::chrono::microseconds(
            atATrade ? std::uniform_int_distribution<int>(0, COMMIT_WINDOW_MICROSECONDS)(random)
                     : std::uniform_int_distribution<int>(0, static_cast<int>(daySeconds * 1e6))(random));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after state " + std::to_string(afterStates) + " + " +
                     std::to_string(delay.count()) + " us");
        {
            GameRun game(dir_.Path(), day.text);
            Lines(game, STATE_LINES * afterStates);
            std::this_thread::sleep_for(delay);
            const int status = game.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended by itself:\n"
                                                                            << Log();
        }
        GameRun restart(dir_.Path(), "frames 2\n" + std::string(STATE) + "quit\n");
        const Json state = Normalised(Lines(restart, STATE_LINES));
        const int status = restart.Reap();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
        EXPECT_TRUE(known.contains(state.dump())) << "a state the day never passed through:\n"
                                                  << state.dump(2) << "\n"
                                                  << Log();
        reached.insert(state.dump());
    }
    RecordProperty("distinct_states_reached", static_cast<int>(reached.size()));
}

// A start killed while it reads the save (its load marker on the disk) has that save set aside with its store
// on the next start: the copy keeps the bike and the cash paid for it together, the game starts afresh and
// says so, and the start after that loads the new game as it is.
TEST_F(TradingDayKillTest, AStartKilledWhileItLoadsTheSaveHasItSetAsideWholeOnTheNextStart) {
    const std::filesystem::path data = dir_ / "data";
    {
        GameRun game(dir_.Path(), "frames 5\nenter Showroom/Stands/Stand1\npress GUIManage.carBuyBtn\n"
                                  "press UI/BaseCarsPanel/Pages/Sedan/Entry0\nframes 1\n" +
                                      std::string(STATE) + "quit\n");
        const Json bought = Normalised(Lines(game, STATE_LINES));
        const int status = game.Reap();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
        ASSERT_EQ(bought["stand1"]["bike"], true) << Log();
    }
    // The marker is on the disk only while the save is read: the kill is taken as soon as it appears, and
    // again when the load won the race.
    const std::filesystem::path marker = data / "loading.marker";
    bool killedWhileLoading = false;
    for (int attempt = 0; attempt < 10 && !killedWhileLoading; ++attempt) {
        GameRun game(dir_.Path(), "wait 100000\n");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline) {
        }
        const int status = game.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << Log();
        killedWhileLoading = std::filesystem::exists(marker);
    }
    ASSERT_TRUE(killedWhileLoading) << "no kill landed while the save was read";

    std::filesystem::remove(dir_ / "stderr.txt");
    GameRun restart(dir_.Path(), "frames 2\n" + std::string(STATE) + "quit\n");
    const Json fresh = Normalised(Lines(restart, STATE_LINES));
    ASSERT_EQ(restart.Reap(), 0) << Log();
    EXPECT_NE(Log().find("the last start ended while loading"), std::string::npos) << Log();
    EXPECT_EQ(fresh["cash"], "60000") << fresh.dump(2);
    EXPECT_EQ(fresh["stand1"]["bike"], false) << fresh.dump(2);
    EXPECT_FALSE(std::filesystem::exists(marker));
    const std::vector<std::filesystem::path> kept = storefiles::AsideCopies(data);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(storefiles::SaveIn(kept.front(), "Gameplay").has_value()) << "the copy keeps the save";
    EXPECT_NE(engine::PreferenceStore::OpenFile(kept.front())->GetString("Cash", "60000"), "60000")
        << "and the cash paid for its bike";

    const std::vector<std::filesystem::path> keptBefore = storefiles::AsideCopies(data);
    std::filesystem::remove(dir_ / "stderr.txt");
    GameRun again(dir_.Path(), "frames 2\nquit\n");
    ASSERT_EQ(again.Reap(), 0) << Log();
    EXPECT_EQ(Log().find("the last start ended while loading"), std::string::npos)
        << "nothing more set aside";
    EXPECT_EQ(storefiles::AsideCopies(data), keptBefore);
}

} // namespace
