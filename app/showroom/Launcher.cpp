/*
 * Turns the command line into one run of the program: an autopilot simulation, a script, or play
 * with or without a window or the editor. The simulation branches off early with its own options.
 * Other runs prepare the world, the data folder and the scene-loaded listener before the first
 * scene is loaded, because loading relies on them. Scripts and headless runs then advance through
 * one shared step function, while a window without a script runs in real time. A failed start
 * returns 1 and a failed script 2.
 */
#include "app/showroom/Launcher.h"

#include "app/editor/EditorScriptCommands.h"
#include "app/editor/SceneEditor.h"
#include "app/showroom/DataFolder.h"
#include "app/showroom/EditorSettings.h"
#include "app/showroom/InstallLayout.h"
#include "app/showroom/ScriptCommands.h"
#include "app/showroom/Simulation.h"
#include "app/showroom/StartupRecovery.h"
#include "app/showroom/SystemUrlOpener.h"
#include "app/showroom/TypeRegistry.h"
#include "app/showroom/WindowedRun.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "engine/script/ScriptDriver.h"
#include "services/ads/AdNetwork.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

namespace {

struct Options {
    bool headless = false;
    WindowedOptions window;
    std::string scene;
    std::string edit;
    std::string script;
    double seconds = 0.0;
    // Lies outside the range the option accepts, so -1 means that no seed was given and the
    // generator is left alone.
    int64_t seed = -1;
    std::string clock;
    std::string dataDir;
    // Used for headless runs and for scripts, also those played in a window; RunRealTime is not
    // given it.
    double frameTime = 1.0 / 30.0;
    int systemMemoryMB = engine::Application::DEFAULT_SYSTEM_MEMORY_MB;
    bool offline = false;
};

class OneLineHelp : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override {
        // The value's name only: the checks' own descriptions ("FLOAT:POSITIVE") are in the words.
        const std::string type = option->get_type_name();
        // Cuts at the first colon, so FLOAT:POSITIVE is shown as FLOAT. A name without a colon is
        // kept whole, and a flag, which has no type name, gets nothing.
        return type.empty() ? "" : " " + type.substr(0, type.find(':'));
    }
};

} // namespace

int RunLauncher(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // The options are bound to these fields by reference and parsing writes straight into them, so
    // the struct has to outlive the parse.
    Options o;
    CLI::App cli{"Motorbike showroom: run the dealership, sell bikes, keep the thieves out."};
    // One line per option: the value's name and what it does (the refusals of combinations are in the words).
    auto help = std::make_shared<OneLineHelp>();
    help->column_width(34);
    cli.formatter(help);
    // SHOWROOM_VERSION must be a string literal, because it is joined to the text before it at
    // compile time.
    cli.set_version_flag("--version", "showroom " SHOWROOM_VERSION, "Print the version and exit");
    // The pointer is kept because later options name this one in their excludes, so it has to be
    // added before them.
    auto* headless = cli.add_flag("--headless", o.headless, "Run without a window, as fast as possible");
    cli.add_flag("--fullscreen", o.window.fullscreen, "Open the window over the whole screen (not headless)")
        ->excludes(headless);
    auto* screenshot = cli.add_option("--screenshot", o.window.screenshot,
                                      "Write a PNG of the window after --after seconds, then exit")
                           ->type_name("FILE")
                           ->excludes(headless);
    cli.add_option("--after", o.window.screenshotAfter, "Seconds of play before the screenshot (default 1)")
        ->type_name("SECONDS")
        ->check(CLI::NonNegativeNumber)
        ->needs(screenshot);
    auto* sceneOption =
        cli.add_option("--scene", o.scene, "Scene to start in (default: build index 0)")->type_name("NAME");
    cli.add_option("--edit", o.edit, "Open a scene in the editor (F5 plays it; the store is left alone)")
        ->type_name("SCENE")
        ->excludes(sceneOption);
    cli.add_flag("--dev", o.window.dev, "F2 opens the editor on the scene being played, and goes back to it");
    auto* script = cli.add_option("--script", o.script, "Play a script of commands (see README), then exit")
                       ->type_name("FILE")
                       ->check(CLI::ExistingFile);
    cli.add_option("--seconds", o.seconds, "Run this many seconds, print a summary (not with --script)")
        ->type_name("SECONDS")
        ->check(CLI::NonNegativeNumber)
        ->excludes(script);
    cli.add_option("--seed", o.seed, "Seed of the random generator (0 to 4294967295)")
        ->type_name("N")
        ->check(CLI::Range(int64_t{0}, int64_t{0xFFFFFFFF}));
    cli.add_option("--clock", o.clock, "Local date and time to start at, e.g. 2026-03-02T10:00:00")
        ->type_name("ISO-DATETIME");
    cli.add_option("--data-dir", o.dataDir, "Folder for the store, the save and the log")->type_name("DIR");
    cli.add_option("--frame-time", o.frameTime, "Fixed frame time step of headless runs and scripts")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber);
    cli.add_option("--system-memory", o.systemMemoryMB, "Device memory the game believes it has")
        ->type_name("MB")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--offline", o.offline,
                 "Start with the device offline (no ads, no purchases; N toggles it)");
    // The subcommand has its own seed and data folder. The main options of the same names are not
    // passed on to the simulation.
    SimulationOptions sim;
    auto* simulate =
        cli.add_subcommand("simulate", "Play the dealership headless with an autopilot, a line per day");
    simulate->add_option("--days", sim.days, "Days to play (default 7)")
        ->type_name("N")
        ->check(CLI::Range(1, 3650));
    simulate->add_option("--policy", sim.policy, "The autopilot's policy, a JSON file (see README)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    simulate->add_option("--seed", sim.seed, "Seed of the random generator (default 1)")
        ->type_name("N")
        ->check(CLI::Range(int64_t{0}, int64_t{0xFFFFFFFF}));
    simulate->add_option("--csv", sim.csv, "Write the days as CSV")->type_name("FILE");
    simulate->add_option("--chart", sim.chart, "Write a chart of the days (.svg or .png)")->type_name("FILE");
    simulate
        ->add_option("--data-dir", sim.dataDir, "Folder for the run's store and log (default: a fresh one)")
        ->type_name("DIR");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help and for the version arrive here as exceptions too. For them exit
        // prints the text and gives 0; for a real parse error it gives another code.
        return cli.exit(e, out, err);
    }

    // The root is set here only when SHOWROOM_ASSETS is absent and an installed folder is found;
    // otherwise it is left as it was.
    if (!std::getenv("SHOWROOM_ASSETS")) {
        if (auto installed = InstalledAssetsFolder()) {
            engine::Assets::SetRoot(*installed);
        }
    }
    // Done ahead of the branch, so that a simulation has the types registered as well.
    RegisterAllTypes();
    if (simulate->parsed()) {
        return RunSimulation(sim, out, err);
    }
    RegisterEditorSettingsReaders();
    engine::World world;
    world.GetApplication().SetSystemMemoryMB(o.systemMemoryMB);
    if (!o.headless) {
        world.GetApplication().SetPlatform("desktop");
        world.GetApplication().SetUrlOpener(OpenWithSystem);
    } else {
        // Nothing is drawn: the people's bones need no pose.
        world.System<engine::AnimationSystem>().SetPosesUnseen(true);
    }
    if (o.offline) {
        world.System<AdNetwork>().SetOnline(false);
    }
    if (o.seed >= 0) {
        // The option's range check keeps the seed within 32 bits, so the cast loses nothing.
        world.GetRandom().Seed(static_cast<uint32_t>(o.seed));
    }
    if (!o.clock.empty()) {
        // Checked before the data folder is created, so a mistyped date leaves nothing behind on
        // disk.
        auto time = engine::DateTime::ParseIso(o.clock);
        if (!time) {
            err << "--clock: '" << o.clock << "' is not a date and time like 2026-03-02T10:00:00\n";
            return 1;
        }
        world.GetClock().Set(*time);
    }
    const std::filesystem::path dataFolder = ResolveDataFolder(o.dataDir);
    std::error_code folderError;
    // The folder must exist before the log is opened in it. One that is already there is no error.
    std::filesystem::create_directories(dataFolder, folderError);
    engine::LogToFile(dataFolder / "showroom.log");
    // The editor plays its scenes against a store in memory, so trying an edit never touches the player's.
    if (o.edit.empty()) {
        OpenDataFolder(world, dataFolder);
    }
    world.System<engine::SaveGame>().AddSavedScene("Gameplay");
    engine::Log().info("data folder: {}", dataFolder.string());
    engine::Log().info("assets: {}", engine::Assets::Root().string());

    auto& scenes = world.System<engine::SceneManager>();
    // At most one of these two is ever set, the editor for a headless --edit run and the window
    // for a run that is not headless. Both are declared after the world, so they are destroyed
    // before the world they were given, and ahead of the lambdas that refer to them.
    std::unique_ptr<editor::SceneEditor> headlessEditor;
    std::unique_ptr<WindowedRun> window;
    // The editor is looked up on each call instead of being remembered, because with --dev one can
    // be opened and left while the game runs.
    auto openEditor = [&]() -> editor::SceneEditor* {
        return headlessEditor ? headlessEditor.get() : window ? window->Editor() : nullptr;
    };
    // Slow navigation-mesh builds are cached in the data folder, keyed by the scene they were built for: a
    // scene played from the editor by its edited content, which its file may not hold yet.
    scenes.AddSceneLoadedListener([&world, openEditor, dataFolder](const std::string& sceneName) {
        // The name is compared because play may move on from the edited scene to another, whose
        // content then comes from its file. The captured lookup refers to the two pointers above,
        // so it also sees an editor or window created after this listener was added.
        if (const editor::SceneEditor* editing = openEditor();
            editing && editing->Document().Name() == sceneName) {
            world.System<engine::NavigationSystem>().SetCache(dataFolder, editing->Document().Root().dump());
        } else if (auto scene = engine::Assets::LoadJson("scenes/" + sceneName + ".json")) {
            world.System<engine::NavigationSystem>().SetCache(dataFolder, scene->dump());
        }
    });
    if (o.scene.empty()) {
        // This applies to --edit as well, which cannot be combined with --scene: without a build
        // list the editor does not start either.
        if (scenes.BuildList().empty()) {
            err << "the build list (scenes/build.json) names no scene\n";
            return 1;
        }
        o.scene = scenes.BuildList().front();
    }
    // The editor builds its scene itself, without the moments of a game's load.
    if (!o.edit.empty()) {
        // With a window, the path travels in its options and WindowedRun opens the document. A
        // headless run has nothing to do that, so it opens the document here.
        o.window.edit = "scenes/" + o.edit + ".json";
        if (o.headless) {
            std::string error;
            auto document = editor::SceneDocument::Open(o.window.edit, error);
            if (!document) {
                err << "cannot edit " << o.window.edit << ": " << error << "\n";
                return 1;
            }
            headlessEditor = std::make_unique<editor::SceneEditor>(world, std::move(*document));
        }
    } else if (!scenes.LoadNow(o.scene)) {
        err << "scene '" << o.scene << "' could not be loaded (see the log)\n";
        return 1;
    }

    if (!o.headless) {
        window = WindowedRun::Open(world, o.window, err);
        if (!window) {
            return 1;
        }
    }
    auto step = [&] {
        // The window decides for itself what a frame does. Without one, the world advances
        // directly, or stands still while an open editor is not playing.
        if (window) {
            window->Frame(o.frameTime);
        } else if (!headlessEditor || headlessEditor->Playing()) {
            // A scene open in the editor runs only while it plays.
            world.Step(o.frameTime);
        }
    };
    int code = 0;
    const auto started = std::chrono::steady_clock::now();
    if (!o.script.empty()) {
        std::ifstream file(o.script);
        engine::ScriptDriver driver(world, step, o.frameTime, out);
        AddScriptCommands(driver, world);
        editor::AddEditorScriptCommands(driver, out, openEditor);
        if (!driver.Run(file)) {
            err << o.script << ": " << driver.Error() << "\n";
            // The run still continues to the end of the function after a failed script, so the
            // quit notice below is sent all the same.
            code = 2;
        }
    } else {
        if (window) {
            window->RunRealTime(o.seconds);
        } else {
            // Rounds up, so the run lasts at least as long as asked, but takes off a little first
            // so that a division error does not add a frame: 30.0000001 gives 30 frames and 30.5
            // gives 31. With the default of 0 seconds no frame runs.
            const auto frames = static_cast<long long>(std::ceil(o.seconds / o.frameTime - 1e-6));
            for (long long i = 0; i < frames && !world.GetApplication().QuitRequested(); ++i) {
                step();
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        out << "frames=" << world.GetTime().frameCount
            << " physics_steps=" << world.GetTime().physicsStepCount << " wall=" << wall << "s" << std::endl;
    }
    // Skipped after a failed script, whose exit code would otherwise be overwritten.
    if (window && code == 0) {
        code = window->Finish(err);
    }
    // A scene being edited never ran, so it hears of no quit either.
    const editor::SceneEditor* open = headlessEditor ? headlessEditor.get()
                                      : window       ? window->Editor()
                                                     : nullptr;
    // A run without an editor always gets the notice. It goes out while the world and the window
    // still exist.
    if (!open || open->Playing()) {
        world.NotifyQuit();
    }
    return code;
}
