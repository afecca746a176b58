// Drawing cost: a frame of the demo scene and of the shipped dealership ("Gameplay", open for business) at
// 1280x720 on Mesa's software renderer, beside an empty frame (clear and swap) measured in the same run, so
// the ratio holds on machines of any speed. Runs without a display through SDL's offscreen driver (or under
// Xvfb with SDL_VIDEODRIVER=x11). Besides the wall times, cpu_ms is the CPU time of the whole process per
// frame, the driver's drawing threads included: the work, however long a loaded machine keeps those threads
// waiting for a core.
#include "OpenDealership.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"
#include "engine/render/ImGuiSurface.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The one window every case draws into; without it the case is skipped with the reason.
engine::Window* SharedWindow(benchmark::State& state) {
    static std::string openError;
    static std::unique_ptr<engine::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.vsync = false;
        return engine::Window::Open(settings, openError);
    }();
    if (!window) {
        state.SkipWithError(openError.c_str());
    }
    return window.get();
}

// CPU time of every thread of the process, the driver's drawing threads included: the frame's work, whatever
// the machine's load does to how soon those threads get a core.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Every frame ends with the GPU done, so a frame's time is its whole cost and not what the driver queued.
void EndFrame(engine::Window& window) {
    glFinish();
    window.Swap();
}

void EmptyFrame(engine::Window& window) {
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    EndFrame(window);
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Window* window = SharedWindow(state);
    if (!window) {
        return;
    }
    for (auto _ : state) {
        EmptyFrame(*window);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// With BENCH_RENDER_PICTURES=FOLDER set, the first frame of each case is kept as FOLDER/<case>.png: the
// same frame on every run (fixed seed, clock and steps), to compare the picture before and after a change.
void KeepPicture(const std::string& name, engine::Window& window) {
    const char* folder = std::getenv("BENCH_RENDER_PICTURES");
    if (!folder) {
        return;
    }
    const engine::Vec2 size = window.DrawableSize();
    std::string error;
    const auto picture =
        engine::Screenshot::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!picture.WritePng(std::filesystem::path(folder) / (name + ".png"), error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
}

// Times `frame` over the benchmark's iterations, each followed by an empty frame timed alike, so both see the
// same load of a shared machine: vs_empty_frame is the one over the other, frames_per_s the frames drawn per
// second, cpu_ms and empty_cpu_ms their CPU times.
template <class Frame> void TimeFrames(benchmark::State& state, engine::Window& window, Frame&& frame) {
    using Clock = std::chrono::steady_clock;
    frame();
    EmptyFrame(window);
    double framesSeconds = 0.0;
    double emptySeconds = 0.0;
    double framesCpu = 0.0;
    double emptyCpu = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = ProcessCpuSeconds();
        frame();
        const auto t1 = Clock::now();
        const double c1 = ProcessCpuSeconds();
        EmptyFrame(window);
        const auto t2 = Clock::now();
        const double c2 = ProcessCpuSeconds();
        framesSeconds += std::chrono::duration<double>(t1 - t0).count();
        emptySeconds += std::chrono::duration<double>(t2 - t1).count();
        framesCpu += c1 - c0;
        emptyCpu += c2 - c1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["vs_empty_frame"] = framesSeconds / emptySeconds;
    state.counters["empty_ms"] = 1e3 * emptySeconds / frames;
    state.counters["frames_per_s"] = frames / framesSeconds;
    state.counters["cpu_ms"] = 1e3 * framesCpu / frames;
    state.counters["empty_cpu_ms"] = 1e3 * emptyCpu / frames;
}

// One game frame of `world` (its physics and components included) and its drawing, HUD included.
void TimeGameFrames(benchmark::State& state, engine::Window& window, engine::World& world,
                    const std::string& name) {
    auto& renderer = world.System<engine::Renderer>();
    if (!renderer.AttachContext(window.DrawableSize())) {
        state.SkipWithError("the renderer cannot set up on this GL context");
        return;
    }
    auto widgets = engine::ImGuiSurface::Create();
    if (!widgets) {
        state.SkipWithError("the widget painter cannot set up on this GL context");
        return;
    }
    engine::WidgetPainter painter(world);
    const auto draw = [&] {
        world.Step(FRAME);
        widgets->BeginFrame(window.DrawableSize(), FRAME);
        painter.Paint(window.DrawableSize(), *widgets);
        widgets->EndFrame();
    };
    draw();
    KeepPicture(name + "_quality" + std::to_string(state.range(0)), window);
    EndFrame(window);
    TimeFrames(state, window, [&] {
        draw();
        EndFrame(window);
    });
    widgets.reset();
    renderer.DetachContext();
}

// The demo scene at the quality level given as the argument.
void BM_DemoFrame(benchmark::State& state) {
    engine::Window* window = SharedWindow(state);
    if (!window) {
        return;
    }
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::World world;
    world.GetApplication().SetQualityLevel(static_cast<int>(state.range(0)));
    if (!world.System<engine::SceneManager>().LoadNow("Demo")) {
        state.SkipWithError("the Demo scene does not load");
        return;
    }
    TimeGameFrames(state, *window, world, "demo");
}
BENCHMARK(BM_DemoFrame)->DenseRange(0, 2)->ArgName("quality")->UseManualTime()->Unit(benchmark::kMillisecond);

// The dealership open for business, its stands stocked, visitors walking in, at the quality level given.
void BM_GameplayFrame(benchmark::State& state) {
    engine::Window* window = SharedWindow(state);
    if (!window) {
        return;
    }
    open_dealership::OpenDealership dealership(state);
    dealership.World().GetApplication().SetQualityLevel(static_cast<int>(state.range(0)));
    TimeGameFrames(state, *window, dealership.World(), "gameplay");
}
BENCHMARK(BM_GameplayFrame)
    ->DenseRange(0, 2)
    ->ArgName("quality")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same dealership's frames with nothing drawn (no scene, no widgets): what of a Gameplay frame is the
// simulation's, beside the same empty frame.
void BM_GameplaySimulation(benchmark::State& state) {
    engine::Window* window = SharedWindow(state);
    if (!window) {
        return;
    }
    open_dealership::OpenDealership dealership(state);
    TimeFrames(state, *window, [&] { dealership.World().Step(FRAME); });
}
BENCHMARK(BM_GameplaySimulation)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
