/*
 * Runs the launcher inside the test process, with its output and errors caught in string streams,
 * and checks exit codes and printed text. In these cases a finished run gives 0, a launch that
 * cannot start gives 1 and a bad script line gives 2.
 */
#include "app/showroom/Launcher.h"

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class LauncherTest : public ::testing::Test {
protected:
    std::string WriteScript(const std::string& text) {
        const auto file = dir_ / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }

    // Adds the program name in front and the data folder at the end, so tests pass just the
    // options they are about. Calls within one test share that folder and the streams. The argv
    // pointers reach into args, which outlives the call.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "showroom");
        args.push_back("--data-dir");
        args.push_back((dir_ / "data").string());
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        return RunLauncher(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }

    // Its own folder per process: two checkouts testing at once would otherwise share the store and its lock.
    engine::TempFolder dir_{"launcher-test"};
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(LauncherTest, BadScriptLineStopsWithItsNumberAndExitCode2) {
    const std::string script = WriteScript("frames 2\n# fine so far\nwait soon\nframes 1000000\n");
    EXPECT_EQ(Run({"--headless", "--scene", "Sandbox", "--script", script}), 2);
    EXPECT_NE(err_.str().find("line 3: wait needs a number of seconds, not 'soon'"), std::string::npos)
        << err_.str();
}

TEST_F(LauncherTest, ScriptDumpsAndPrefsPrintOneLineEach) {
    // The dump after quit names an object that is not there; an exit code of 0 shows the script
    // ended before reaching it.
    const std::string script = WriteScript("wait 1\ndump Spinner\nprefs\nquit\ndump Nothing\n");
    ASSERT_EQ(Run({"--headless", "--scene", "Sandbox", "--script", script}), 0) << err_.str();
    std::istringstream lines(out_.str());
    std::string dump;
    std::string prefs;
    std::getline(lines, dump);
    std::getline(lines, prefs);
    EXPECT_NE(dump.find("\"degreesPerSecond\""), std::string::npos) << dump;
    EXPECT_EQ(prefs, "{\"SandboxVisits\":1}");
}

TEST_F(LauncherTest, StoreLivesInTheDataFolderAcrossRuns) {
    const std::string script = WriteScript("frames 1\nprefs\n");
    ASSERT_EQ(Run({"--headless", "--scene", "Sandbox", "--script", script}), 0);
    // Drops the first run's output, so the exact comparison below sees the second run alone. Its
    // count of 2 can come only from the store the first run left behind.
    out_.str("");
    ASSERT_EQ(Run({"--headless", "--scene", "Sandbox", "--script", script}), 0);
    EXPECT_EQ(out_.str(), "{\"SandboxVisits\":2}\n");
}

TEST_F(LauncherTest, SecondsRunPrintsASummary) {
    // One second in frames of 0.02 makes 50 frames. The search is held to position 0, so the
    // summary must open the output, and the wall time after it is left open because it varies.
    ASSERT_EQ(Run({"--headless", "--scene", "Sandbox", "--seconds", "1", "--frame-time", "0.02"}), 0);
    EXPECT_EQ(out_.str().rfind("frames=50 physics_steps=50 wall=", 0), 0u) << out_.str();
}

TEST_F(LauncherTest, UnknownSceneOrBadClockCannotStart) {
    EXPECT_EQ(Run({"--headless", "--scene", "NoSuchScene", "--seconds", "1"}), 1);
    // February has no 30th, so the clock is refused although its format is right.
    EXPECT_EQ(Run({"--headless", "--scene", "Sandbox", "--clock", "2026-02-30T10:00:00", "--seconds", "1"}),
              1);
}

} // namespace
