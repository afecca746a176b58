#include "app/showroom/Launcher.h"

#include "app/showroom/DataFolder.h"
#include "app/showroom/ScriptCommands.h"
#include "app/showroom/SystemUrlOpener.h"
#include "app/showroom/TypeRegistry.h"
#include "app/showroom/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "engine/script/ScriptDriver.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>

namespace {

struct Options {
    bool headless = false;
    WindowedOptions window;
    std::string scene;
    std::string script;
    double seconds = 0.0;
    int64_t seed = -1;
    std::string clock;
    std::string dataDir;
    double frameTime = 1.0 / 30.0;
    int systemMemoryMB = engine::Application::DEFAULT_SYSTEM_MEMORY_MB;
};

} // namespace

int RunLauncher(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Options o;
    CLI::App cli{"Motorbike showroom: run the dealership, sell bikes, keep the thieves out."};
    auto* headless = cli.add_flag("--headless", o.headless, "Run without a window, as fast as possible");
    cli.add_flag("--fullscreen", o.window.fullscreen, "Open the window over the whole screen")
        ->excludes(headless);
    auto* screenshot =
        cli.add_option("--screenshot", o.window.screenshot, "Write a PNG of the window, then exit")
            ->excludes(headless);
    cli.add_option("--after", o.window.screenshotAfter, "Seconds of play before the screenshot (default 1)")
        ->check(CLI::NonNegativeNumber)
        ->needs(screenshot);
    cli.add_option("--scene", o.scene, "Scene to start in (default: build index 0)");
    auto* script =
        cli.add_option("--script", o.script, "Script to play (see README)")->check(CLI::ExistingFile);
    cli.add_option("--seconds", o.seconds, "Run this many seconds, then print a summary")
        ->check(CLI::NonNegativeNumber)
        ->excludes(script);
    cli.add_option("--seed", o.seed, "Seed of the random generator")
        ->check(CLI::Range(int64_t{0}, int64_t{0xFFFFFFFF}));
    cli.add_option("--clock", o.clock, "Local date and time to start at, e.g. 2026-03-02T10:00:00");
    cli.add_option("--data-dir", o.dataDir, "Folder for the store and the save file");
    cli.add_option("--frame-time", o.frameTime,
                   "Fixed frame time step in seconds (headless runs and scripts)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--system-memory", o.systemMemoryMB, "Device memory in MB the game believes it has")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e, out, err);
    }

    RegisterAllTypes();
    engine::World world;
    world.GetApplication().SetSystemMemoryMB(o.systemMemoryMB);
    if (!o.headless) {
        world.GetApplication().SetPlatform("desktop");
        world.GetApplication().SetUrlOpener(OpenWithSystem);
    }
    if (o.seed >= 0) {
        world.GetRandom().Seed(static_cast<uint32_t>(o.seed));
    }
    if (!o.clock.empty()) {
        auto time = engine::DateTime::ParseIso(o.clock);
        if (!time) {
            err << "--clock: '" << o.clock << "' is not a date and time like 2026-03-02T10:00:00\n";
            return 1;
        }
        world.GetClock().Set(*time);
    }
    const std::filesystem::path dataFolder = ResolveDataFolder(o.dataDir);
    world.System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(dataFolder / "prefs.sqlite"));
    world.System<engine::SaveGame>().SetFolder(dataFolder);
    world.System<engine::SaveGame>().AddSavedScene("Gameplay");
    engine::Log().info("data folder: {}", dataFolder.string());

    auto& scenes = world.System<engine::SceneManager>();
    // Slow navigation-mesh builds are cached in the data folder, keyed by the scene they were built for.
    scenes.AddSceneLoadedListener([&world, dataFolder](const std::string& sceneName) {
        if (auto scene = engine::Assets::LoadJson("scenes/" + sceneName + ".json")) {
            world.System<engine::NavigationSystem>().SetCache(dataFolder, scene->dump());
        }
    });
    if (o.scene.empty()) {
        if (scenes.BuildList().empty()) {
            err << "the build list (scenes/build.json) names no scene\n";
            return 1;
        }
        o.scene = scenes.BuildList().front();
    }
    if (!scenes.LoadNow(o.scene)) {
        err << "scene '" << o.scene << "' could not be loaded (see the log)\n";
        return 1;
    }

    std::unique_ptr<WindowedRun> window;
    if (!o.headless) {
        window = WindowedRun::Open(world, o.window, err);
        if (!window) {
            return 1;
        }
    }
    auto step = [&] { window ? window->Frame(o.frameTime) : world.Step(o.frameTime); };
    int code = 0;
    const auto started = std::chrono::steady_clock::now();
    if (!o.script.empty()) {
        std::ifstream file(o.script);
        engine::ScriptDriver driver(world, step, o.frameTime, out);
        AddScriptCommands(driver, world);
        if (!driver.Run(file)) {
            err << o.script << ": " << driver.Error() << "\n";
            code = 2;
        }
    } else {
        if (window) {
            window->RunRealTime(o.seconds);
        } else {
            const auto frames = static_cast<long long>(std::ceil(o.seconds / o.frameTime - 1e-6));
            for (long long i = 0; i < frames && !world.GetApplication().QuitRequested(); ++i) {
                step();
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        out << "frames=" << world.GetTime().frameCount
            << " physics_steps=" << world.GetTime().physicsStepCount << " wall=" << wall << "s" << std::endl;
    }
    if (window && code == 0) {
        code = window->Finish(err);
    }
    world.NotifyQuit();
    return code;
}
