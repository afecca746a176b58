// Runs the real executable on the shipped dealership, kills it outright right after a purchase, and starts
// it again on the same data folder: the cash paid and the bike bought must both be there.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Json = nlohmann::json;

// A run of the executable whose standard output the test reads line by line; killed when dropped.
class GameRun {
public:
    GameRun(const std::filesystem::path& dir, const std::string& script) {
        const std::filesystem::path scriptFile = dir / "script.txt";
        std::ofstream(scriptFile) << script;
        // The environment is given whole, so nothing of the machine's own (display, data folder) leaks in.
        std::vector<std::string> args{"/usr/bin/env",
                                      "-i",
                                      "PATH=/usr/bin:/bin",
                                      "HOME=" + dir.string(),
                                      "ASAN_OPTIONS=detect_leaks=0",
                                      SHOWROOM_EXECUTABLE,
                                      "--headless",
                                      "--scene",
                                      "Gameplay",
                                      "--seed",
                                      "7",
                                      "--data-dir",
                                      (dir / "data").string(),
                                      "--script",
                                      scriptFile.string()};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            ADD_FAILURE() << "could not start " << SHOWROOM_EXECUTABLE;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = ::fdopen(out[0], "r");
    }
    ~GameRun() {
        Kill();
        if (out_) {
            std::fclose(out_);
        }
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The next line of output; empty once the output has ended.
    std::string Line() {
        std::string line;
        for (int c = 0; out_ && (c = std::fgetc(out_)) != EOF && c != '\n';) {
            line += static_cast<char>(c);
        }
        return line;
    }
    // Kills it at once, as a crash or a phone's task killer would, and reaps it; the raw wait status.
    int Kill() {
        if (pid_ <= 0) {
            return -1;
        }
        ::kill(pid_, SIGKILL);
        return Reap();
    }
    // Waits for it to end by itself; the raw wait status.
    int Reap() {
        int status = -1;
        if (pid_ > 0) {
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        return status;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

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
        return prefs.contains("Cash") ? std::stoll(prefs["Cash"].get<std::string>()) : -1;
    }
    std::string Log() const {
        std::ifstream in(dir_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};

// Each purchase is made by script and the game killed as soon as the store shows the payment; the next run
// must hold the bike (its record in the list and its model where it was put) bought with that cash.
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
            // Adding nothing stores the starting cash, so the store shows it before the purchase.
            GameRun game(dir_, "frames 5\ncall GUIManage AddCash 0\nprefs\n" + purchase.steps +
                                   "prefs\nwait 100000\n");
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

        EXPECT_EQ(CashOf(prefs), CashOf(after)) << "the store lost the payment";
        const Json& bikes = registry[purchase.list];
        ASSERT_EQ(bikes.size(), 1u) << "cash was paid for a bike the save does not hold";
        EXPECT_EQ(CashOf(before) - CashOf(after), bikes[0]["carPrice"].get<long long>());
        EXPECT_TRUE(holder[purchase.holderField].is_string()) << holder[purchase.holderField];
    }
}

} // namespace
