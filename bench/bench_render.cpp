// Drawing cost: a frame of the demo scene at 1280x720 on Mesa's software renderer, beside an empty frame
// (clear and swap) measured in the same run, so the ratio holds on machines of any speed. Runs without a
// display through SDL's offscreen driver (or under Xvfb with SDL_VIDEODRIVER=x11).
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"
#include "engine/render/ImGuiSurface.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int BASELINE_FRAMES = 60;

engine::Window* SharedWindow(std::string& error) {
    static std::string openError;
    static std::unique_ptr<engine::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.vsync = false;
        return engine::Window::Open(settings, openError);
    }();
    error = openError;
    return window.get();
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

double SecondsPerEmptyFrame(engine::Window& window) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < BASELINE_FRAMES; ++i) {
        EmptyFrame(window);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / BASELINE_FRAMES;
}

void BM_EmptyFrame(benchmark::State& state) {
    std::string error;
    engine::Window* window = SharedWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        EmptyFrame(*window);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// One game frame of the demo scene (its physics and components included) and its drawing, HUD included, at
// the quality level given as the argument; vs_empty_frame is its time over an empty frame's.
void BM_DemoFrame(benchmark::State& state) {
    std::string error;
    engine::Window* window = SharedWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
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
    auto& renderer = world.System<engine::Renderer>();
    if (!renderer.AttachContext(window->DrawableSize())) {
        state.SkipWithError("the renderer cannot set up on this GL context");
        return;
    }
    auto widgets = engine::ImGuiSurface::Create();
    if (!widgets) {
        state.SkipWithError("the widget painter cannot set up on this GL context");
        return;
    }
    engine::WidgetPainter painter(world);
    auto frame = [&] {
        world.Step(FRAME);
        widgets->BeginFrame(window->DrawableSize(), FRAME);
        painter.Paint(window->DrawableSize(), *widgets);
        widgets->EndFrame();
        EndFrame(*window);
    };
    frame();
    const double empty = SecondsPerEmptyFrame(*window);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
    }
    const double demo = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    widgets.reset();
    renderer.DetachContext();
    state.counters["vs_empty_frame"] = demo / empty;
    state.counters["empty_ms"] = empty * 1e3;
}
BENCHMARK(BM_DemoFrame)->DenseRange(0, 2)->ArgName("quality")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
