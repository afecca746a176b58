/*
 * Plays the dealership scene without a window for a number of days and reports each one. The
 * options are checked first, then the data folder is opened, the scene loaded, and the autopilot
 * drives the world through a script driver. Each finished day is printed at once and also kept, so
 * that the CSV and the chart can be written from the same list after the last day.
 */
#include "app/showroom/Simulation.h"

#include "app/showroom/Autopilot.h"
#include "app/showroom/DayChart.h"
#include "app/showroom/ScriptCommands.h"
#include "app/showroom/StartupRecovery.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/save/SaveGame.h"
#include "engine/script/ScriptDriver.h"
#include "game/core/MoneyText.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <unistd.h>

// The column order must match CsvLine, which writes its values by position.
const char* const SIMULATION_CSV_HEADER =
    "day,cash,sales,offers_refused,thefts,income,expenses,wages,bills,running_costs,profit";

namespace {

constexpr const char* DEALERSHIP_SCENE = "Gameplay";

std::string DayLine(const SimulatedDay& d) {
    return "day " + std::to_string(d.day) + ": cash " + MoneyText(d.cash) + ", sales " +
           std::to_string(d.sales) + ", refused " + std::to_string(d.refused) + ", thefts " +
           std::to_string(d.thefts) + ", wages " + MoneyText(d.wages) + ", bills " + MoneyText(d.bills) +
           ", running costs " + MoneyText(d.runningCosts) + ", profit " + SignedMoneyText(d.Profit());
}

// Writes plain numbers, without the money formatting of DayLine, so that other programs can read
// the columns.
std::string CsvLine(const SimulatedDay& d) {
    std::ostringstream line;
    line << d.day << ',' << d.cash << ',' << d.sales << ',' << d.refused << ',' << d.thefts << ',' << d.income
         << ',' << d.expenses << ',' << d.wages << ',' << d.bills << ',' << d.runningCosts << ','
         << d.Profit();
    return line.str();
}

// A data folder of the run's own, gone when the run ends.
class ScratchFolder {
public:
    // The process id keeps runs going on at the same time apart. A folder left by an earlier
    // process with the same id is emptied first, so the run starts without old data.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("showroom-simulate-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
    }
    ~ScratchFolder() {
        // The error code overload is used so that a failed removal does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

int RunSimulation(const SimulationOptions& options, std::ostream& out, std::ostream& progress) {
    AutopilotPolicy policy;
    if (!options.policy.empty()) {
        std::string error;
        auto loaded = AutopilotPolicy::Load(options.policy, error);
        if (!loaded) {
            progress << "--policy: " << error << "\n";
            return 1;
        }
        policy = *loaded;
    }
    // Checked before any day is played, so a wrong file ending does not cost a whole run.
    if (!options.chart.empty() && !DayChart::KnownFile(options.chart)) {
        progress << "--chart: the chart must be a .svg or .png file: " << options.chart << "\n";
        return 1;
    }
    // Declared before the world, so it is destroyed after it: the folder is removed once the world
    // that uses it is gone.
    std::optional<ScratchFolder> scratch;
    std::filesystem::path dataFolder = options.dataDir;
    if (dataFolder.empty()) {
        scratch.emplace();
        dataFolder = scratch->Path();
    }
    std::error_code folderError;
    std::filesystem::create_directories(dataFolder, folderError);

    engine::World world;
    // Keeps the low 32 bits of the seed, so 1 and 4294967297 play the same run.
    world.GetRandom().Seed(static_cast<uint32_t>(options.seed));
    engine::LogToFile(dataFolder / "showroom.log");
    // Comes before the scene is loaded, so the scene starts with this folder's store and save in
    // place.
    OpenDataFolder(world, dataFolder);
    world.System<engine::SaveGame>().AddSavedScene(DEALERSHIP_SCENE);
    if (!world.System<engine::SceneManager>().LoadNow(DEALERSHIP_SCENE)) {
        progress << "the dealership scene could not be loaded (see the log)\n";
        return 2;
    }
    std::ostringstream scriptOutput;
    // The driver steps the world by the fixed frame time, not by the clock. Its own output goes to
    // a separate stream, so it does not mix with the day lines.
    engine::ScriptDriver driver(
        world, [&] { world.Step(options.frameTime); }, options.frameTime, scriptOutput);
    AddScriptCommands(driver, world);
    Autopilot pilot(world, driver, policy);

    std::vector<SimulatedDay> days;
    for (int d = 1; d <= options.days; ++d) {
        progress << "simulating day " << d << " of " << options.days << "...\n" << std::flush;
        std::string error;
        auto day = pilot.PlayDay(error);
        // A day that fails ends the run with code 2. The days before it have been printed, but no
        // CSV or chart is written.
        if (!day) {
            progress << "day " << d << " could not be played: " << error << "\n";
            return 2;
        }
        days.push_back(*day);
        out << DayLine(*day) << std::endl;
    }
    world.NotifyQuit();

    if (!options.csv.empty()) {
        std::ofstream csv(options.csv);
        csv << SIMULATION_CSV_HEADER << '\n';
        for (const SimulatedDay& d : days) {
            csv << CsvLine(d) << '\n';
        }
        // A file that could not be opened leaves the stream failed through all the writes, so this
        // one test reports that too.
        if (!csv) {
            progress << "--csv: cannot write " << options.csv << "\n";
            return 1;
        }
    }
    if (!options.chart.empty()) {
        std::string error;
        if (!DayChart::Write(days, options.chart, error)) {
            progress << "--chart: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
