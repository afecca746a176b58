// `showroom simulate`: the autopilot plays the shipped dealership headless, the same for a seed.
#include "app/showroom/Simulation.h"

#include "app/showroom/AutopilotPolicy.h"
#include "app/showroom/Launcher.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SimulationTest : public ::testing::Test {
protected:
    // Runs the launcher in this process and returns its exit code. The arguments come by value
    // because the launcher gets mutable pointers into these strings, which must stay alive until
    // it returns. Each run gets its own data folder name, so a test chooses whether two runs share
    // saved data.
    int Simulate(std::vector<std::string> args, const std::string& run) {
        args.insert(args.begin(), {"showroom", "simulate"});
        args.push_back("--data-dir");
        args.push_back((folder_ / run).string());
        std::vector<char*> argv;
        for (auto& a : args) {
            // Pointers are taken only after the last insertion: growing the vector later could
            // move the strings and leave these dangling.
            argv.push_back(a.data());
        }
        // Both streams are emptied so that checks after a call see the output of that call alone.
        out_.str("");
        err_.str("");
        return RunLauncher(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on the disk
        // before the path is handed out. An existing file of that name is replaced.
        std::ofstream(folder_ / name) << text;
        return (folder_ / name).string();
    }
    // A file that cannot be opened gives an empty list, so callers check the size before they
    // index into it.
    static std::vector<std::string> Lines(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    engine::TempFolder folder_{"simulate"};
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(SimulationTest, ADayIsPlayedTheSameForASeedAndWrittenAsCsvAndChart) {
    const std::string csv1 = (folder_ / "one.csv").string();
    const std::string csv2 = (folder_ / "two.csv").string();
    const std::string chart = (folder_ / "days.svg").string();
    ASSERT_EQ(Simulate({"--days", "1", "--seed", "5", "--csv", csv1, "--chart", chart}, "a"), 0)
        << err_.str();
    // Copied now because the second run empties the stream.
    const std::string printed = out_.str();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(printed.rfind("day 1: cash $", 0), 0u) << printed;
    EXPECT_NE(err_.str().find("simulating day 1 of 1"), std::string::npos) << "a progress line";
    // A separate data folder keeps anything the first run saved from shaping the second, which
    // leaves the seed as the common cause.
    ASSERT_EQ(Simulate({"--days", "1", "--seed", "5", "--csv", csv2}, "b"), 0) << err_.str();
    EXPECT_EQ(out_.str(), printed) << "the same seed plays the same day";

    const std::vector<std::string> lines = Lines(csv1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], SIMULATION_CSV_HEADER);
    // The header is also spelled out, so renaming or reordering a column in the constant fails
    // here.
    EXPECT_EQ(lines[0],
              "day,cash,sales,offers_refused,thefts,income,expenses,wages,bills,running_costs,profit");
    // Ten commas separate the eleven columns of the header.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 10);
    EXPECT_EQ(lines[1].rfind("1,", 0), 0u);
    EXPECT_EQ(Lines(csv2), lines);
    const std::vector<std::string> svg = Lines(chart);
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(svg.front().rfind("<svg", 0), 0u);
}

TEST_F(SimulationTest, ABadPolicyOrChartIsRefusedBeforeAnythingIsPlayed) {
    struct Case {
        const char* policy;
        const char* message;
    };
    const Case cases[] = {
        {"[1]", "is not a JSON object"},
        {R"({"markupPercent": 25})", "\"markupPercent\" must be a whole number from 0 to 20"},
        {R"({"lowestOfferPercent": "most"})", "\"lowestOfferPercent\" must be a whole number"},
        {R"({"stock": [{"page": "Trucks", "entry": 0}]})", "each \"stock\" item needs a \"page\""},
        {R"({"stock": [{"page": "Super", "entry": 9}]})", "an \"entry\" from 0 to 4"},
        {R"({"payBills": 1})", "\"payBills\" must be true or false"},
    };
    for (const Case& c : cases) {
        const std::string file = Write("policy.json", c.policy);
        EXPECT_EQ(Simulate({"--days", "1", "--policy", file}, "bad"), 1) << c.policy;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.policy << ": " << err_.str();
        // No output at all shows that the refusal came before a day was reported.
        EXPECT_TRUE(out_.str().empty()) << c.policy;
    }
    // No policy is passed here, so the file extension is the only thing to refuse.
    EXPECT_EQ(Simulate({"--days", "1", "--chart", (folder_ / "days.gif").string()}, "bad"), 1);
    EXPECT_NE(err_.str().find("must be a .svg or .png file"), std::string::npos) << err_.str();
}

TEST_F(SimulationTest, APolicyFileSetsWhatItNamesAndKeepsTheRest) {
    std::string error;
    const auto policy = AutopilotPolicy::Load(
        Write("policy.json",
              R"({"stock": [{"page": "Luxury", "entry": 2}, {"page": "Sedan"}], "guardAfterThefts": -1})"),
        error);
    ASSERT_TRUE(policy) << error;
    ASSERT_EQ(policy->stock.size(), 2u);
    EXPECT_EQ(policy->stock[0].page, "Luxury");
    EXPECT_EQ(policy->stock[0].entry, 2);
    EXPECT_EQ(policy->stock[1].entry, 0);
    EXPECT_EQ(policy->guardAfterThefts, -1);
    // Compared with a default-constructed policy rather than a number, so changing the default
    // does not break this test.
    EXPECT_EQ(policy->markupPercent, AutopilotPolicy{}.markupPercent);
}

} // namespace
